#include "playlists/track_lists.h"

#include "platform/audio_formats.h"
#include "platform/file_url_path.h"
#include "platform/regular_file.h"
#include "platform/text_file.h"
#include "playlists/text_encoding.h"
#include "playlists/text_lines.h"

#include <algorithm>
#include <utility>

namespace {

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

// The entries of a PLS, "FileN=entry" in the order of N (the order written
// where two share a number).
std::vector<std::string_view> PlsEntries(const std::vector<std::string_view>& lines)
{
    std::vector<std::pair<long, std::string_view>> numbered;
    for (const std::string_view line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || equals < 5 ||
            !EqualsIgnoringCase(line.substr(0, 4), "file")) {
            continue;
        }
        long number = 0;
        bool digits = true;
        for (const char c : line.substr(4, equals - 4)) {
            if (c < '0' || c > '9') {
                digits = false;
            } else if (number < 1'000'000'000) {
                number = number * 10 + (c - '0');
            }
        }
        if (digits) numbered.emplace_back(number, Trimmed(line.substr(equals + 1)));
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string_view> entries;
    for (const auto& [number, entry] : numbered) entries.push_back(entry);
    return entries;
}

} // namespace

std::string PathOfEntry(std::string_view folder, std::string_view entry)
{
    const std::string_view scheme = SchemeOf(entry);
    std::string path;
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

std::vector<std::string> TrackListEntries(std::string_view listPath, std::string_view bytes)
{
    std::string decoded;
    if (HasExtension(listPath, "m3u")) {
        decoded = TextAsUtf8(bytes);
        bytes = decoded;
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const std::vector<std::string_view> lines = LinesOf(bytes);
    std::vector<std::string_view> entries;
    if (HasExtension(listPath, "pls")) {
        entries = PlsEntries(lines);
    } else {
        for (const std::string_view line : lines) entries.push_back(Trimmed(line));
    }
    const std::size_t slash = listPath.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view(".") : listPath.substr(0, slash);
    std::vector<std::string> paths;
    for (const std::string_view entry : entries) {
        if (entry.empty() || entry.starts_with('#')) continue;
        std::string path = PathOfEntry(folder, entry);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<std::string> ReadTrackList(const std::string& listPath)
{
    std::string bytes;
    if (!IsRegularFile(listPath.c_str()) || !ReadFileBytes(listPath, bytes, kMaxTrackListBytes)) return {};
    return TrackListEntries(listPath, bytes);
}
