#pragma once
// The tracks of album images as rows of the track list. An album image is one
// file holding a whole CD (FLAC, WavPack, APE, WAV...), and its CUE sheet, a
// text file beside it, tells where in it each track starts.
//
// A row of such a track keeps as its path the sheet's path, "/", and the
// track's number in two digits: "/music/Альбом.cue/03". No file can have that
// path, since the sheet is a file and not a folder, so a line naming a real
// file is never taken for a track of a sheet; and a program that does not know
// the form takes it for a missing file. A playlist keeps such rows as it keeps
// any other, one path a line.
//
// Plain functions of the user-interface thread; they read the sheet (a small
// text file) and look at the sheet's folder, nothing more.

#include "platform/replay_gain.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class s_simple;

// The row's path of track `number` (1..99) of the sheet at `sheet`.
std::string AlbumTrackPath(std::string_view sheet, int number);

// A row's sheet and track number.
struct AlbumTrackPlace {
    std::string sheet;
    int number = 0;
};

// The sheet and number of a row's path, when the path has the form above and
// its sheet is a regular file; nullopt for any other path.
std::optional<AlbumTrackPlace> AlbumTrackPlaceOf(std::string_view path);

// What the player needs of one track of a sheet.
struct AlbumTrack {
    std::string path;  // the row's, AlbumTrackPath
    std::string image; // the file that holds it; empty when none was found
    // The track's stretch of the image, in bytes of decoded audio (the
    // engine's unit): from its INDEX 01 to the next track's INDEX 01 in the
    // same file, length 0 meaning to the image's end.
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    int number = 0;
    std::string name;        // its TITLE, else the sheet's name and its number ("Альбом 03")
    std::string title;       // its TITLE, perhaps empty
    std::string performer;   // its PERFORMER, else the sheet's
    std::string album;       // the sheet's TITLE
    std::string albumArtist; // the sheet's PERFORMER
    // REM REPLAYGAIN_TRACK_GAIN and _PEAK of its own, _ALBUM_ of the sheet.
    ReplayGainTags replayGain;
};

// The audio tracks of the sheet at `sheet`, in its order; none when it cannot
// be read or names no track. A `sheet` that is not a .cue file is an image
// that may carry its sheet inside (ReadEmbeddedCueSheet), its tracks all in
// it. A track whose file cannot be found is kept, with no image. The sheet's
// encoding is found as TextAsUtf8 finds it; its files as rippers leave them:
// the name as written (a Windows path's file name in the sheet's folder), else
// the same name in any letter case, else the same name with another audio
// extension (a sheet naming a .wav beside the .flac it was compressed into),
// else the only audio file in the sheet's folder.
std::vector<AlbumTrack> ReadAlbumTracks(const std::string& sheet);

// The track a row's path names; nullopt when the path is not a row of a sheet,
// or the sheet no longer has that track.
std::optional<AlbumTrack> ReadAlbumTrack(std::string_view path);

// What the engine opens for a row: the image and the track's stretch of it
// for a row of a sheet whose image is there; the path itself, whole, for any
// other row (a row whose image is missing then fails to open, as a missing
// file does). With a mode other than off, the gain its tags give in that mode
// (TrackGainOf), which reads them.
struct TrackFile {
    std::string path;
    std::uint64_t offset = 0; // as AudioStreamCreateFile takes them
    std::uint64_t length = 0;
    float gain = 1.0f;
};
TrackFile TrackFileOf(const std::string& path, ReplayGainMode mode = ReplayGainMode::kOff);

// Gives each record whose path is a row of a sheet the track's name (each
// sheet read once); other records are left as they are.
void NameAlbumTracks(s_simple* records, int count);

// Sheets larger than any real one are not read: a CD's sheet is a few KiB.
inline constexpr std::size_t kMaxCueSheetBytes = 1 << 20;
