#pragma once
// CUE sheets, as CD rippers write them beside an album's image (or inside it):
// the files of an album and where in them each track starts. Plain functions of
// text already in UTF-8 (TextAsUtf8 makes it so); nothing here opens a file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place as a sheet gives it, minutes:seconds:frames, counted in CD frames.
using CueFrames = std::int64_t;

// A CD's second holds 75 frames.
inline constexpr CueFrames kCueFramesPerSecond = 75;
// Minutes of five digits: longer than any image, and a place in frames times
// any sample rate below 2^31 stays far inside 64 bits.
inline constexpr CueFrames kMaxCueMinutes = 99'999;

// A file the sheet names, as written: relative to the sheet's folder or
// absolute, and its type ("WAVE", "MP3", "BINARY"...; rippers write WAVE for
// FLAC and APE too), empty when the line gives none.
struct CueFile {
    std::string name;
    std::string type;
};

// A place in one of the sheet's files.
struct CuePlace {
    std::size_t file = 0; // index into CueSheet::files
    CueFrames frames = 0; // from the file's start
};

struct CueTrack {
    int number = 0;    // 1..99, as written
    bool audio = true; // TRACK nn AUDIO; a data track is kept for where it lies
    std::string title; // empty when the track has no TITLE
    std::string performer;
    CuePlace start; // its INDEX 01
    // Its INDEX 00, where the audio before its start begins: perhaps in the
    // file before the one of its start, at the end of the track before.
    std::optional<CuePlace> pregap;
    CueFrames pregapSilence = 0;  // PREGAP: silence in no file, before the track
    CueFrames postgapSilence = 0; // POSTGAP: silence in no file, after it
    // REM REPLAYGAIN_TRACK_GAIN and _PEAK, as written ("-7.89 dB", "0.988831").
    std::string replayGain;
    std::string replayPeak;
};

struct CueSheet {
    std::string title; // the album's
    std::string performer;
    std::string genre; // REM GENRE
    std::string date;  // REM DATE
    // REM REPLAYGAIN_ALBUM_GAIN and _PEAK, as written.
    std::string replayGain;
    std::string replayPeak;
    std::vector<CueFile> files; // those that hold a track's start or pregap, in the sheet's order
    std::vector<CueTrack> tracks;
};

// The sheet that text holds. It never fails: what it cannot read it skips.
// - A line is a keyword in any letter case, then its values; it may start with
//   spaces or tabs and end with LF or CR LF. A value is "quoted" (from the first
//   quote to the last one of the line, the rest of the line when none closes it)
//   or bare (the rest of the line; for FILE, all but its last word, the type).
// - Before the first TRACK, TITLE, PERFORMER and REM GENRE, DATE,
//   REPLAYGAIN_ALBUM_GAIN and _PEAK are the sheet's; after a TRACK, TITLE,
//   PERFORMER, INDEX, PREGAP, POSTGAP and REM REPLAYGAIN_TRACK_GAIN and _PEAK
//   are that track's. Any other line, and INDEX 02 to 99, is ignored.
// - The INDEX lines after a FILE line are in its file; a FILE line without a
//   name leaves those after it in none, and they are skipped.
// - TRACK nn TYPE needs nn from 1 to 99, above the number of the track before;
//   otherwise the lines up to the next TRACK are skipped. INDEX nn mm:ss:ff and
//   PREGAP/POSTGAP mm:ss:ff need ss below 60, ff below 75 and mm at most
//   kMaxCueMinutes. The first INDEX 01 and INDEX 00 of a track count.
// - A track is kept when it has an INDEX 01 after the start of the track kept
//   before in the same file; its INDEX 00 is kept when it lies neither after
//   its INDEX 01 nor before the track before's.
CueSheet ReadCueSheet(std::string_view utf8Text);

// Where the track at index track of sheet.tracks ends, in frames of its start's
// file: the next track's start when that is in the same file; none when the
// track runs to its file's end.
std::optional<CueFrames> CueTrackEnd(const CueSheet& sheet, std::size_t track);

// The sample at which a place of frames lies in a file of rate samples a
// second: frames * rate / 75, in integers (588 samples a frame at 44.1 kHz).
// frames is a place a sheet gives (0 to kMaxCueMinutes), rate below 2^31.
std::int64_t SampleOffsetOfFrames(CueFrames frames, std::int64_t rate);
