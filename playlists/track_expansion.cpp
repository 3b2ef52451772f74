#include "playlists/track_expansion.h"

#include "platform/audio_formats.h"
#include "platform/regular_file.h"
#include "platform/station_url.h"
#include "playlists/album_tracks.h"
#include "playlists/track_lists.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

// The audio files and CUE sheets below folder, sorted by path; links to
// folders are not followed, so a loop ends.
std::vector<std::string> AudioFilesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(
        folder, std::filesystem::directory_options::skip_permission_denied, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string path = it->path().string();
        const std::string name = it->path().filename().string();
        if ((IsAudioFileName(name) || IsCueSheetName(name)) && IsRegularFile(path.c_str()))
            found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// An image that carries its sheet inside stands for the sheet's tracks; any
// other file, for itself.
void AppendImageOrItsTracks(const std::string& file, std::vector<std::string>& tracks)
{
    const std::vector<AlbumTrack> album = ReadAlbumTracks(file);
    if (album.empty()) {
        tracks.push_back(file);
        return;
    }
    for (const AlbumTrack& track : album) tracks.push_back(track.path);
}

// The tracks of a folder: its audio files, sorted by path, where a sheet
// stands for its tracks and the images its tracks lie in are left out, so an
// album is listed once, as its tracks. A sheet whose images another sheet
// before it has claimed already (the same album's sheet in another encoding)
// adds nothing.
std::vector<std::string> TracksOfFolder(const std::filesystem::path& folder)
{
    const std::vector<std::string> files = AudioFilesIn(folder);
    std::map<std::string, std::vector<AlbumTrack>> sheets;
    std::set<std::string> images;
    for (const std::string& file : files) {
        if (!IsCueSheetName(file)) continue;
        std::vector<AlbumTrack> tracks = ReadAlbumTracks(file);
        const bool claimed =
            !tracks.empty() && std::all_of(tracks.begin(), tracks.end(), [&](const auto& track) {
                return !track.image.empty() && images.count(track.image) > 0;
            });
        if (claimed) continue;
        for (const AlbumTrack& track : tracks)
            if (!track.image.empty()) images.insert(track.image);
        sheets.emplace(file, std::move(tracks));
    }
    std::vector<std::string> tracks;
    for (const std::string& file : files) {
        if (const auto sheet = sheets.find(file); sheet != sheets.end()) {
            for (const AlbumTrack& track : sheet->second) tracks.push_back(track.path);
        } else if (!IsCueSheetName(file) && images.count(file) == 0) {
            AppendImageOrItsTracks(file, tracks);
        }
    }
    return tracks;
}

// Appends the tracks that path stands for; a list already read (readLists
// holds them) adds nothing more. title is the list's for path.
void AppendTracksOf(const std::string& path, const std::string& title, std::set<std::string>& readLists,
                    ExpandedTracks& expanded)
{
    std::vector<std::string>& tracks = expanded.paths;
    if (IsStationUrl(path)) {
        // Only a station keeps its title: the tracks before it have none.
        expanded.titles.resize(tracks.size());
        expanded.titles.push_back(title);
        tracks.push_back(path);
        return;
    }
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        std::vector<std::string> files = TracksOfFolder(path);
        tracks.insert(tracks.end(), std::make_move_iterator(files.begin()),
                      std::make_move_iterator(files.end()));
        return;
    }
    if (IsCueSheetName(path) && IsRegularFile(path.c_str())) {
        for (const AlbumTrack& track : ReadAlbumTracks(path)) tracks.push_back(track.path);
        return;
    }
    if (!IsTrackListName(path) || !IsRegularFile(path.c_str())) {
        AppendImageOrItsTracks(path, tracks);
        return;
    }
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!readLists.insert(error ? path : canonical.string()).second) return;
    for (const ListEntry& entry : ReadTrackList(path))
        AppendTracksOf(entry.path, entry.title, readLists, expanded);
}

} // namespace

ExpandedTracks ExpandTracks(const std::vector<std::string>& paths)
{
    ExpandedTracks expanded;
    std::set<std::string> readLists;
    for (const std::string& path : paths) AppendTracksOf(path, {}, readLists, expanded);
    expanded.titles.resize(expanded.paths.size());
    return expanded;
}

std::vector<std::string> TrackPathsOf(const std::vector<std::string>& paths)
{
    return ExpandTracks(paths).paths;
}
