#pragma once
// What the engine asks of a station's address (IsStationUrl) before it
// connects.

#include "platform/station_url.h"

#include <string_view>

// A station's address that can be asked for: a host after the scheme, and no
// space or control character anywhere.
inline bool IsWellFormedStationAddress(std::string_view path)
{
    if (!IsStationUrl(path)) return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F) return false;
    const std::string_view rest = path.substr(path.find("//") + 2);
    const std::size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    host = host.substr(host.find('@') == std::string_view::npos ? 0 : host.find('@') + 1);
    return !host.empty() && host.front() != ':';
}
