/*
 * Turns a file: URL into the local path it names. It removes the scheme and accepts only an empty
 * or "localhost" host. It cuts off any query or fragment and then percent-decodes the rest byte
 * for byte.
 */
#include "platform/file_url_path.h"

#include <algorithm>

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string PathOfFileUrl(std::string_view url)
{
    // With no ':', find gives npos, npos + 1 wraps to 0, and nothing is removed.
    url.remove_prefix(std::min(url.find(':') + 1, url.size())); // the scheme
    if (url.starts_with("//")) {
        url.remove_prefix(2);
        const std::size_t slash = url.find('/');
        if (slash == std::string_view::npos) return {};
        const std::string_view host = url.substr(0, slash);
        // The comparison is exact, so "LOCALHOST" counts as another host.
        if (!host.empty() && host != "localhost") return {};
        url.remove_prefix(slash);
    }
    url = url.substr(0, url.find_first_of("?#"));
    if (!url.starts_with('/')) return {};
    std::string path = PercentDecoded(url);
    if (path.find('\0') != std::string::npos) return {};
    return path;
}

std::string PercentDecoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Example: "%4" at the end, or "%zz", is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            // "%20" gives 2 × 16 + 0 = 32.
            decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}
