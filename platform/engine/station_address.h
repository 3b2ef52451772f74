#pragma once
// Internet stations are named by their http:// or https:// address; anything
// else a stream is made of is a file's path.

#include <string_view>

// True when `path` starts with "http://" or "https://", in any case.
inline bool IsStationAddress(std::string_view path)
{
    const auto startsWith = [&](std::string_view scheme) {
        if (path.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            char c = path[i];
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
            if (c != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// A station's address that can be asked for: a host after the scheme, and no
// space or control character anywhere.
inline bool IsWellFormedStationAddress(std::string_view path)
{
    if (!IsStationAddress(path)) return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    const std::string_view rest = path.substr(path.find("//") + 2);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    host = host.substr(host.find('@') == std::string_view::npos ? 0 : host.find('@') + 1);
    return !host.empty() && host.front() != ':';
}
