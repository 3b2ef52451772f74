#pragma once
// Lists of tracks that other players write (M3U, M3U8, PLS), read into the paths
// they name. Plain functions of the user-interface thread; nothing is played here.

#include <string>
#include <string_view>
#include <vector>

// One entry of a list (or a file a CUE sheet names) as a path, by the rules
// below, `folder` being the list's; empty when it is to be left out.
std::string PathOfEntry(std::string_view folder, std::string_view entry);

// An entry as the list gives it: the path it names, and the title the list
// gives it ("#EXTINF:-1,Title" before it, "TitleN=" beside "FileN="; empty
// when none).
struct ListEntry {
    std::string path;
    std::string title;

    bool operator==(const ListEntry&) const = default;
};

// The entries of the list at listPath (its extension tells the kind), in order,
// as paths in the file system's encoding:
// - a line ends at LF or CR LF; empty lines and lines starting with "#" are skipped;
//   a PLS takes only its "FileN=" lines, in the order of N;
// - an .m3u8 or a .pls is UTF-8 (a leading byte-order mark dropped); an .m3u is
//   read as TextAsUtf8 reads it: UTF-8 or UTF-16 after a byte-order mark, UTF-8,
//   else the Cyrillic code page (Windows-1251, KOI8-R or CP866) it reads as Russian in;
// - an absolute path is taken as it is; a relative one is taken in the list's
//   folder, each "\" in it read as "/";
// - a file:// URL (no host, or localhost) gives its decoded path; a station's
//   http:// or https:// address is taken as it is written (IsStationUrl); an
//   entry with any other scheme, or whose path would hold a NUL, is left out.
// Nothing here looks at the file system: an entry may name a missing file, a
// folder or another list.
std::vector<std::string> TrackListEntries(std::string_view listPath, std::string_view bytes);
// The same entries with the titles the list gives them.
std::vector<ListEntry> TrackListItems(std::string_view listPath, std::string_view bytes);

// The entries of the list file at listPath, as above, with their titles; none
// when it is not a regular file or cannot be read (it is never opened then: a
// named pipe would keep the window waiting). At most kMaxTrackListBytes are read.
std::vector<ListEntry> ReadTrackList(const std::string& listPath);

// More than the longest paths of a whole track table need.
inline constexpr std::size_t kMaxTrackListBytes = 4 << 20;
