#pragma once
// Internet stations: the addresses the player takes as a stream to listen to
// rather than a file to open. Only http:// and https://, the two schemes the
// engine opens; every other scheme stays what it was (a file: URL a path, the
// rest left out). Inline, so that the engine's modules share the one rule.

#include <string_view>

// Whether text is a station's address: "http://" or "https://" (the scheme in
// any letter case) and a host after it. Looks at nothing but the text, so a
// row's path answers at once wherever it goes.
inline bool IsStationUrl(std::string_view text)
{
    const auto startsWith = [&](std::string_view scheme) {
        if (text.size() <= scheme.size() || text[scheme.size()] == '/') return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}
