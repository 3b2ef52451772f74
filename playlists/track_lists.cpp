#include "playlists/track_lists.h"

#include "platform/audio_formats.h"
#include "platform/file_url_path.h"
#include "platform/regular_file.h"
#include "platform/station_url.h"
#include "platform/text_file.h"
#include "playlists/playlist_paths.h"
#include "platform/text_encoding.h"
#include "playlists/text_lines.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// An entry and its title as the list's text holds them.
struct RawEntry {
    std::string_view entry;
    std::string_view title;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The scheme of a URL ("file" of "file:///a"): letters, digits, "+", "-" and
// "." after a letter, then ":"; two characters at least, so "C:\" is none.
std::string_view SchemeOf(std::string_view entry)
{
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos || colon < 2) return {};
    if (!IsLetter(entry[0])) return {};
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = entry[i];
        if (!IsLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return {};
    }
    return entry.substr(0, colon);
}

// Whether path is on a Windows drive: "C:\Music\a.mp3", "C:a.mp3", or
// "/C:/Music/a.mp3" as a file URL names it.
bool IsOnWindowsDrive(std::string_view path)
{
    if (path.starts_with('/')) {
        path.remove_prefix(1);
        if (path.size() < 3 || path[2] != '/') return false;
    }
    return path.size() >= 2 && IsLetter(path[0]) && path[1] == ':';
}

// The number N of a PLS line "keyN=value" whose key is key (any letter case);
// -1 for any other line.
long PlsNumber(std::string_view line, std::string_view key)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals <= key.size() ||
        !EqualsIgnoringCase(line.substr(0, key.size()), key)) {
        return -1;
    }
    long number = 0;
    for (const char c : line.substr(key.size(), equals - key.size())) {
        if (c < '0' || c > '9') return -1;
        if (number < 1'000'000'000) number = number * 10 + (c - '0');
    }
    return number;
}

// The entries of a PLS, "FileN=entry" in the order of N (the order written
// where two share a number), each with its "TitleN=" (the last one written).
std::vector<RawEntry> PlsEntries(const std::vector<std::string_view>& lines)
{
    std::vector<std::pair<long, std::string_view>> numbered;
    std::map<long, std::string_view> titles;
    for (const std::string_view line : lines) {
        const std::string_view value = line.substr(std::min(line.find('=') + 1, line.size()));
        if (const long file = PlsNumber(line, "file"); file >= 0) {
            numbered.emplace_back(file, Trimmed(value));
        } else if (const long title = PlsNumber(line, "title"); title >= 0) {
            titles[title] = Trimmed(value);
        }
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RawEntry> entries;
    for (const auto& [number, entry] : numbered) {
        const auto title = titles.find(number);
        entries.push_back({entry, title == titles.end() ? std::string_view() : title->second});
    }
    return entries;
}

// The title of an "#EXTINF:seconds[ attributes],title" line: what follows the
// first comma outside the attributes' quotes.
std::string_view ExtinfTitle(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ',' && !quoted) return Trimmed(line.substr(i + 1));
    }
    return {};
}

// The entries of an M3U, each with the title of the "#EXTINF" line before it.
std::vector<RawEntry> M3uEntries(const std::vector<std::string_view>& lines)
{
    std::vector<RawEntry> entries;
    std::string_view title;
    for (const std::string_view line : lines) {
        const std::string_view entry = Trimmed(line);
        if (entry.size() >= 8 && EqualsIgnoringCase(entry.substr(0, 8), "#extinf:")) {
            title = ExtinfTitle(entry);
        } else if (!entry.empty() && !entry.starts_with('#')) {
            entries.push_back({entry, title});
            title = {};
        }
    }
    return entries;
}

} // namespace

std::string PathOfEntry(std::string_view folder, std::string_view entry)
{
    const std::string_view scheme = SchemeOf(entry);
    std::string path;
    // A station's address is no path: it goes on as the list writes it.
    if (IsStationUrl(entry))
        return entry.find('\0') == std::string_view::npos ? std::string(entry) : std::string();
    if (!scheme.empty()) {
        if (EqualsIgnoringCase(scheme, "file")) path = PathOfFileUrl(entry);
    } else {
        path = entry;
    }
    // A list made on Windows names its tracks on a drive: copied here with its
    // music, a track is looked for by its name beside the list (and is a row
    // that does not open when its file was not copied with it).
    if (IsOnWindowsDrive(path)) {
        const std::size_t name = path.find_last_of("/\\:") + 1;
        if (name == path.size()) return {};
        path = std::string(folder) + '/' + path.substr(name);
    } else if (scheme.empty() && !entry.starts_with('/')) {
        path = folder;
        path += '/';
        for (const char c : entry) path += c == '\\' ? '/' : c;
    }
    // No file's path holds a NUL: it would end the path early wherever it went.
    if (path.find('\0') != std::string::npos) return {};
    return path;
}

std::vector<ListEntry> TrackListItems(std::string_view listPath, std::string_view bytes)
{
    std::string decoded;
    if (HasExtension(listPath, "m3u")) {
        decoded = TextAsUtf8(bytes);
        bytes = decoded;
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = LinesOf(bytes);
    const std::vector<RawEntry> entries =
        HasExtension(listPath, "pls") ? PlsEntries(lines) : M3uEntries(lines);
    const std::size_t slash = listPath.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view(".") : listPath.substr(0, slash);
    std::vector<ListEntry> items;
    for (const RawEntry& raw : entries) {
        if (raw.entry.empty() || raw.entry.starts_with('#')) continue;
        std::string path = PathOfEntry(folder, raw.entry);
        // A row shows its title on one line: a longer one than any path is cut.
        if (!path.empty()) items.push_back({std::move(path), FirstBytes(raw.title, kTrackPathBytes)});
    }
    return items;
}

std::vector<std::string> TrackListEntries(std::string_view listPath, std::string_view bytes)
{
    std::vector<std::string> paths;
    for (ListEntry& item : TrackListItems(listPath, bytes)) paths.push_back(std::move(item.path));
    return paths;
}

std::vector<ListEntry> ReadTrackList(const std::string& listPath)
{
    std::string bytes;
    if (!IsRegularFile(listPath.c_str()) || !ReadFileBytes(listPath, bytes, kMaxTrackListBytes)) return {};
    return TrackListItems(listPath, bytes);
}
