/*
 * Lets a stretch of an album image stand as a track of its own, addressed as the cue sheet's path
 * plus a slash and two digits. AlbumTrackPlaceOf splits such a path, and ReadAlbumTracks reads the
 * sheet (a separate file, or one embedded in the image) and finds each image beside it. It then
 * turns cue frames into byte offsets and lengths in engine units. TrackFileOf hands the engine the
 * file, stretch and gain to open, and NameAlbumTracks names table rows. Nothing is kept between
 * calls: each call reads the sheet again.
 */
#include "playlists/album_tracks.h"

#include "platform/audio_engine.h"
#include "platform/audio_formats.h"
#include "platform/embedded_cue_sheet.h"
#include "platform/regular_file.h"
#include "platform/station_url.h"
#include "platform/text_file.h"
#include "playlists/cue_sheet.h"
#include "playlists/tables.h"
#include "platform/text_encoding.h"
#include "playlists/track_gain.h"
#include "playlists/track_lists.h"

#include <QString>

#include <algorithm>
#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

std::string_view FolderOf(std::string_view path)
{
    // No slash gives "."; a path at the root gives an empty folder.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
}

// A file's name without its extension.
std::string_view StemOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    // A leading dot (".hidden") is part of the name, not an extension.
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

bool SameNameInAnyCase(std::string_view a, std::string_view b)
{
    // Compared as Qt strings, so letters beyond ASCII also match in either case.
    return QString::fromUtf8(a.data(), qsizetype(a.size()))
               .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The regular files of a folder, by name.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // Stops at the first error, so an unreadable folder gives no files; sorted so that the
    // searches below pick the first name alphabetically.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (IsRegularFile((folder + '/' + name).c_str())) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file a sheet's FILE line names, looked for as rippers leave it; empty
// when there is none.
std::string FindImage(const std::string& folder, std::string_view written)
{
    // Named as a list's entry is (a Windows path by its name in the sheet's
    // folder); a name that is no path (a station's address is none: an image
    // is a file) leaves only the folder to look through.
    std::string asWritten = PathOfEntry(folder, written);
    // The folder with a trailing slash leaves an empty name, which only the single-audio-file rule
    // below can match.
    if (asWritten.empty() || IsStationUrl(asWritten)) asWritten = folder + '/';
    if (IsRegularFile(asWritten.c_str())) return asWritten;

    // May differ from the sheet's folder when the written name carries folders of its own.
    const std::string imageFolder(FolderOf(asWritten));
    const std::string name = asWritten.substr(imageFolder.size() + 1);
    const std::vector<std::string> files = FilesIn(imageFolder);
    // Three tries in turn: the exact name in any case, then an audio file whose stem matches (a
    // ".flac" for a sheet's ".wav"), then the folder's one audio file.
    for (const std::string& file : files)
        if (SameNameInAnyCase(file, name)) return imageFolder + '/' + file;
    for (const std::string& file : files)
        if (IsAudioFileName(file) && SameNameInAnyCase(StemOf(file), StemOf(name)))
            return imageFolder + '/' + file;
    std::string only;
    for (const std::string& file : files) {
        if (!IsAudioFileName(file)) continue;
        // A second audio file makes the choice ambiguous: no image.
        if (!only.empty()) return {};
        only = imageFolder + '/' + file;
    }
    return only;
}

std::uint64_t BytesOfCueFrames(CueFrames frames)
{
    return std::uint64_t(SampleOffsetOfFrames(frames, kOutputRate)) * kBytesPerFrame;
}

// Keeps the last two digits: 7 gives "07", 123 gives "23".
std::string TwoDigits(int number) { return {char('0' + number / 10 % 10), char('0' + number % 10)}; }

} // namespace

std::string AlbumTrackPath(std::string_view sheet, int number)
{
    // "/music/a.cue" and 3 give "/music/a.cue/03".
    return std::string(sheet) + '/' + TwoDigits(number);
}

std::optional<AlbumTrackPlace> AlbumTrackPlaceOf(std::string_view path)
{
    // A station's address is never looked up as a file.
    if (IsStationUrl(path)) return std::nullopt;
    const std::size_t slash = path.rfind('/');
    // Needs exactly two characters after a slash that is not the first; "00" and a sheet that is
    // not a regular file are refused below.
    if (slash == std::string_view::npos || slash == 0 || path.size() - slash != 3) return std::nullopt;
    const char tens = path[slash + 1], ones = path[slash + 2];
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return std::nullopt;
    const int number = (tens - '0') * 10 + (ones - '0');
    std::string sheet(path.substr(0, slash));
    if (number == 0 || !IsRegularFile(sheet.c_str())) return std::nullopt;
    return AlbumTrackPlace{std::move(sheet), number};
}

std::vector<AlbumTrack> ReadAlbumTracks(const std::string& sheetPath)
{
    // A sheet beside its image, or one inside the image itself.
    const bool inside = !IsCueSheetName(sheetPath);
    std::string bytes;
    if (inside) {
        bytes = ReadEmbeddedCueSheet(sheetPath);
    } else if (!IsRegularFile(sheetPath.c_str()) || !ReadFileBytes(sheetPath, bytes, kMaxCueSheetBytes)) {
        return {};
    }
    const CueSheet sheet = ReadCueSheet(TextAsUtf8(bytes));
    const std::string folder(FolderOf(sheetPath));
    const std::string sheetName(StemOf(sheetPath.substr(folder.size() + 1)));
    std::vector<std::string> images(sheet.files.size());
    std::vector<bool> looked(sheet.files.size(), false);
    std::vector<AlbumTrack> tracks;
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& cue = sheet.tracks[i];
        // Data tracks are skipped, but the numbers of the others stay as the sheet gives them.
        if (!cue.audio) continue;
        const std::size_t file = cue.start.file;
        // Each FILE entry's image is searched once, and one not found stays empty for all its
        // tracks.
        if (!looked[file]) {
            images[file] = inside ? sheetPath : FindImage(folder, sheet.files[file].name);
            looked[file] = true;
        }
        AlbumTrack track;
        track.path = AlbumTrackPath(sheetPath, cue.number);
        track.image = images[file];
        track.offset = BytesOfCueFrames(cue.start.frames);
        // Without a known end the length keeps AlbumTrack's own.
        if (const std::optional<CueFrames> end = CueTrackEnd(sheet, i))
            track.length = BytesOfCueFrames(*end) - track.offset;
        track.number = cue.number;
        track.title = cue.title;
        // An untitled track is named by the sheet's stem and its number, like "Album 05".
        track.name = cue.title.empty() ? sheetName + ' ' + TwoDigits(cue.number) : cue.title;
        track.performer = cue.performer.empty() ? sheet.performer : cue.performer;
        track.album = sheet.title;
        track.albumArtist = sheet.performer;
        // The track's gain and peak first, then the album's from the sheet's top.
        track.replayGain = {ReplayGainDbOf(cue.replayGain), ReplayGainPeakOf(cue.replayPeak),
                            ReplayGainDbOf(sheet.replayGain), ReplayGainPeakOf(sheet.replayPeak)};
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::optional<AlbumTrack> ReadAlbumTrack(std::string_view path)
{
    const std::optional<AlbumTrackPlace> place = AlbumTrackPlaceOf(path);
    if (!place) return std::nullopt;
    for (AlbumTrack& track : ReadAlbumTracks(place->sheet))
        if (track.number == place->number) return std::move(track);
    return std::nullopt;
}

TrackFile TrackFileOf(const std::string& path, ReplayGainMode mode)
{
    const std::optional<AlbumTrack> track = ReadAlbumTrack(path);
    // Not an album track, or no image found: the whole file at path, with the gain from its own
    // tags.
    if (!track || track->image.empty()) return {path, 0, 0, TrackGainOf(mode, path)};
    return {track->image, track->offset, track->length, AlbumTrackGainOf(mode, *track)};
}

void NameAlbumTracks(s_simple* records, int count)
{
    // Holds each sheet read during this call, so twelve rows of one sheet read it once.
    std::map<std::string, std::vector<AlbumTrack>> sheets;
    for (int i = 0; i < count; ++i) {
        const std::optional<AlbumTrackPlace> place = AlbumTrackPlaceOf(records[i].path);
        if (!place) continue;
        auto read = sheets.find(place->sheet);
        if (read == sheets.end()) read = sheets.emplace(place->sheet, ReadAlbumTracks(place->sheet)).first;
        // A track the sheet no longer has is named as an untitled one.
        records[i].name = std::string(StemOf(place->sheet.substr(FolderOf(place->sheet).size() + 1))) + ' ' +
            TwoDigits(place->number);
        for (const AlbumTrack& track : read->second)
            if (track.number == place->number) records[i].name = track.name;
    }
}
