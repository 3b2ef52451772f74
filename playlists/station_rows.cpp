#include "playlists/station_rows.h"

#include "platform/file_url_path.h"
#include "platform/station_url.h"
#include "playlists/tables.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace {

// text with its %XX escapes decoded, when that gives UTF-8 text without
// control characters; else text as it is, so a name is always printable.
std::string Unescaped(std::string_view text)
{
    const std::string decoded = PercentDecoded(text);
    for (const char c : decoded)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::string(text);
    return IsValidUtf8(decoded) ? decoded : std::string(text);
}

} // namespace

std::string StationNameOf(std::string_view url)
{
    url.remove_prefix(std::min(url.find("//") + 2, url.size())); // the scheme
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t pathStart = std::min(url.find('/'), url.size());
    std::string_view host = url.substr(0, pathStart);
    std::string_view path = url.substr(pathStart);
    while (path.ends_with('/')) path.remove_suffix(1);
    if (!path.empty()) return Unescaped(path.substr(path.rfind('/') + 1));
    // "user:password@host:port": the host and its port only.
    host.remove_prefix(std::min(host.rfind('@') + 1, host.size()));
    return Unescaped(host);
}

void NameStations(std::span<s_simple> records, std::span<const std::string> titles)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!IsStationUrl(records[i].path)) continue;
        records[i].name =
            i < titles.size() && !titles[i].empty() ? titles[i] : StationNameOf(records[i].path);
    }
}
