// A sheet's bytes as the player reads them, through the choice of encoding into
// the sheet reader, and the reader on the raw bytes too: the text is always
// UTF-8 (UTF-8 itself kept byte for byte), and every sheet is an ordered album of
// at most 99 tracks whose places lie in its listed files, each start after the
// one before in its file, each pregap before its start, each end after it.

#include "fuzz_input.h"
#include "playlists/cue_sheet.h"
#include "platform/text_encoding.h"

#include <string>
#include <string_view>

namespace {

// Every place of a sheet at the highest rate the engine could be given.
constexpr std::int64_t kHighestRate = 2'147'483'647;
constexpr CueFrames kLatestPlace = ((kMaxCueMinutes * 60) + 59) * kCueFramesPerSecond + 74;

void RequirePlace(const CueSheet& sheet, const CuePlace& place)
{
    Require(place.file < sheet.files.size(), "a place lies in a listed file");
    Require(place.frames >= 0 && place.frames <= kLatestPlace, "a place is within a sheet's bounds");
    Require(SampleOffsetOfFrames(place.frames, kHighestRate) >= 0, "a place's sample is within 64 bits");
}

void RequireOrderedAlbum(const CueSheet& sheet)
{
    Require(sheet.tracks.size() <= 99, "at most 99 tracks");
    Require(sheet.files.size() <= 2 * sheet.tracks.size(), "only files that hold a track are listed");
    for (const CueFile& file : sheet.files) Require(!file.name.empty(), "every file has a name");
    int number = 0;
    for (std::size_t i = 0; i < sheet.tracks.size(); ++i) {
        const CueTrack& track = sheet.tracks[i];
        Require(track.number > number && track.number <= 99, "track numbers go up, from 1 to 99");
        number = track.number;
        RequirePlace(sheet, track.start);
        if (track.pregap) {
            RequirePlace(sheet, *track.pregap);
            Require(
                track.pregap->file < track.start.file ||
                    (track.pregap->file == track.start.file && track.pregap->frames <= track.start.frames),
                "a pregap lies before its track's start");
        }
        Require(track.pregapSilence >= 0 && track.pregapSilence <= kLatestPlace &&
                    track.postgapSilence >= 0 && track.postgapSilence <= kLatestPlace,
                "silences are within a sheet's bounds");
        if (const auto end = CueTrackEnd(sheet, i))
            Require(*end > track.start.frames, "a track ends after its start");
        if (i > 0) {
            const CuePlace& before = sheet.tracks[i - 1].start;
            Require(before.file < track.start.file ||
                        (before.file == track.start.file && before.frames < track.start.frames),
                    "each track starts after the one before");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = TextAsUtf8(input);
    Require(IsValidUtf8(text), "the text is UTF-8");
    if (IsValidUtf8(input) && !input.starts_with("\xEF\xBB\xBF"))
        Require(text == input, "UTF-8 is kept as it is");
    RequireOrderedAlbum(ReadCueSheet(text));
    RequireOrderedAlbum(ReadCueSheet(input));
    return 0;
}
