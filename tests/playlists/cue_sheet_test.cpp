// Reading CUE sheets as rippers write them: the files, the tracks and where
// each starts and ends, in CD frames and in samples.

#include "playlists/cue_sheet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CueFrames At(CueFrames minutes, CueFrames seconds, CueFrames frames)
{
    return (minutes * 60 + seconds) * kCueFramesPerSecond + frames;
}

void ExpectPlace(const CuePlace& place, std::size_t file, CueFrames frames)
{
    EXPECT_EQ(place.file, file);
    EXPECT_EQ(place.frames, frames);
}

} // namespace

TEST(ReadCueSheet, OneImageAsExactAudioCopyWritesIt)
{
    const CueSheet sheet = ReadCueSheet("REM GENRE \"Русский рок\"\r\n"
                                        "REM DATE 1988\r\n"
                                        "REM DISCID 8A0AB40B\r\n"
                                        "REM COMMENT \"ExactAudioCopy v1.6\"\r\n"
                                        "REM REPLAYGAIN_ALBUM_GAIN -7.89 dB\r\n"
                                        "REM REPLAYGAIN_ALBUM_PEAK 0.988831\r\n"
                                        "CATALOG 0000000000000\r\n"
                                        "PERFORMER \"Кино\"\r\n"
                                        "TITLE \"Группа крови\"\r\n"
                                        "FILE \"Кино - Группа крови.flac\" WAVE\r\n"
                                        "  TRACK 01 AUDIO\r\n"
                                        "    TITLE \"Группа крови\"\r\n"
                                        "    PERFORMER \"Кино\"\r\n"
                                        "    REM REPLAYGAIN_TRACK_GAIN -8.12 dB\r\n"
                                        "    REM REPLAYGAIN_TRACK_PEAK 0.977417\r\n"
                                        "    INDEX 01 00:00:00\r\n"
                                        "  TRACK 02 AUDIO\r\n"
                                        "    TITLE \"Закрой за мной дверь, я ухожу\"\r\n"
                                        "    FLAGS DCP\r\n"
                                        "    ISRC RUA018800002\r\n"
                                        "    INDEX 00 04:43:10\r\n"
                                        "    INDEX 01 04:45:05\r\n"
                                        "    INDEX 02 05:00:00\r\n"
                                        "  TRACK 03 AUDIO\r\n"
                                        "    TITLE \"Война\"\r\n"
                                        "    INDEX 01 09:01:74\r\n");
    EXPECT_EQ(sheet.title, "Группа крови");
    EXPECT_EQ(sheet.performer, "Кино");
    EXPECT_EQ(sheet.genre, "Русский рок");
    EXPECT_EQ(sheet.date, "1988");
    EXPECT_EQ(sheet.replayGain, "-7.89 dB");
    EXPECT_EQ(sheet.replayPeak, "0.988831");
    ASSERT_EQ(sheet.files.size(), 1u);
    EXPECT_EQ(sheet.files[0].name, "Кино - Группа крови.flac");
    EXPECT_EQ(sheet.files[0].type, "WAVE");
    ASSERT_EQ(sheet.tracks.size(), 3u);

    const CueTrack& first = sheet.tracks[0];
    EXPECT_EQ(first.number, 1);
    EXPECT_TRUE(first.audio);
    EXPECT_EQ(first.title, "Группа крови");
    EXPECT_EQ(first.performer, "Кино");
    EXPECT_EQ(first.replayGain, "-8.12 dB");
    EXPECT_EQ(first.replayPeak, "0.977417");
    ExpectPlace(first.start, 0, 0);
    EXPECT_FALSE(first.pregap);

    const CueTrack& second = sheet.tracks[1];
    EXPECT_EQ(second.title, "Закрой за мной дверь, я ухожу");
    EXPECT_EQ(second.performer, "");
    EXPECT_EQ(second.replayGain, "");
    ExpectPlace(second.start, 0, At(4, 45, 5));
    ASSERT_TRUE(second.pregap);
    ExpectPlace(*second.pregap, 0, At(4, 43, 10));

    // A track ends where the next starts, its pregap heard at its end; the last runs to the file's end.
    EXPECT_EQ(CueTrackEnd(sheet, 0), At(4, 45, 5));
    EXPECT_EQ(CueTrackEnd(sheet, 1), At(9, 1, 74));
    EXPECT_EQ(CueTrackEnd(sheet, 2), std::nullopt);
}

TEST(ReadCueSheet, AFilePerTrackWithEachGapAtTheEndOfTheFileBefore)
{
    const CueSheet sheet = ReadCueSheet("PERFORMER \"Аквариум\"\n"
                                        "TITLE \"Радио Африка\"\n"
                                        "FILE \"01 - Рок-н-ролл мёртв.wav\" WAVE\n"
                                        "  TRACK 01 AUDIO\n"
                                        "    TITLE \"Рок-н-ролл мёртв\"\n"
                                        "    PREGAP 00:02:00\n"
                                        "    INDEX 01 00:00:00\n"
                                        "  TRACK 02 AUDIO\n"
                                        "    TITLE \"Капитан Африка\"\n"
                                        "    INDEX 00 03:58:40\n"
                                        "FILE \"02 - Капитан Африка.wav\" WAVE\n"
                                        "    INDEX 01 00:00:00\n"
                                        "  TRACK 03 AUDIO\n"
                                        "    TITLE \"Песня для нового героя\"\n"
                                        "    POSTGAP 00:01:37\n"
                                        "FILE \"03 - Песня для нового героя.wav\" WAVE\n"
                                        "    INDEX 01 00:00:00\n");
    ASSERT_EQ(sheet.files.size(), 3u);
    EXPECT_EQ(sheet.files[1].name, "02 - Капитан Африка.wav");
    ASSERT_EQ(sheet.tracks.size(), 3u);
    EXPECT_EQ(sheet.tracks[0].pregapSilence, At(0, 2, 0));
    ExpectPlace(sheet.tracks[1].start, 1, 0);
    ASSERT_TRUE(sheet.tracks[1].pregap);
    ExpectPlace(*sheet.tracks[1].pregap, 0, At(3, 58, 40));
    ExpectPlace(sheet.tracks[2].start, 2, 0);
    EXPECT_FALSE(sheet.tracks[2].pregap);
    EXPECT_EQ(sheet.tracks[2].postgapSilence, At(0, 1, 37));
    // Each runs to its file's end: the first with the second's pregap in it.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(CueTrackEnd(sheet, i), std::nullopt) << i;
}

TEST(ReadCueSheet, BareOrQuotedValuesKeywordsInAnyCase)
{
    const CueSheet sheet = ReadCueSheet("\xEF\xBB\xBFtitle Лучшее за 10 лет\n"
                                        "\tPerformer   ДДТ  \n"
                                        "rem genre Rock\n"
                                        "file Альбом.ape WAVE\n"
                                        "\t track 1 audio\n"
                                        "\t\ttitle \"Песня \"Осень\" (live)\"\n"
                                        "\t\tindex 1 0:00:00\n"
                                        "  TRACK 2 AUDIO\n"
                                        "    TITLE \"Без конца\n"
                                        "    INDEX 01 05:10:00\n");
    EXPECT_EQ(sheet.title, "Лучшее за 10 лет");
    EXPECT_EQ(sheet.performer, "ДДТ");
    EXPECT_EQ(sheet.genre, "Rock");
    ASSERT_EQ(sheet.files.size(), 1u);
    EXPECT_EQ(sheet.files[0].name, "Альбом.ape");
    EXPECT_EQ(sheet.files[0].type, "WAVE");
    ASSERT_EQ(sheet.tracks.size(), 2u);
    EXPECT_EQ(sheet.tracks[0].title, "Песня \"Осень\" (live)");
    EXPECT_EQ(sheet.tracks[1].title, "Без конца");
    ExpectPlace(sheet.tracks[1].start, 0, At(5, 10, 0));

    const CueSheet bare = ReadCueSheet("FILE \"Альбом без типа.flac\"\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                       "FILE Другой\nTRACK 02 AUDIO\nINDEX 01 00:00:00\n");
    ASSERT_EQ(bare.files.size(), 2u);
    EXPECT_EQ(bare.files[0].name, "Альбом без типа.flac");
    EXPECT_EQ(bare.files[0].type, "");
    EXPECT_EQ(bare.files[1].name, "Другой");
}

TEST(ReadCueSheet, MalformedLinesAndTracksAreSkipped)
{
    const CueSheet sheet = ReadCueSheet("garbage without meaning\n"
                                        "TRACK 01 AUDIO\n"
                                        "INDEX 01 00:00:00\n" // in no file
                                        "FILE \"a.wav\" WAVE\n"
                                        "TRACK 02 AUDIO\n"
                                        "INDEX 01 00:60:00\n" // seconds past 59
                                        "INDEX 01 00:00:75\n" // frames past 74
                                        "INDEX 01 0x:00:00\n"
                                        "INDEX 01 00:00\n"
                                        "INDEX\n"
                                        "INDEX 01 00:10:00\n"
                                        "INDEX 01 00:20:00\n" // a second INDEX 01 does not count
                                        "TITLE \"Два\"\n"
                                        "TRACK 02 AUDIO\n" // not above the number before
                                        "TITLE \"Повтор\"\n"
                                        "INDEX 01 01:00:00\n"
                                        "TRACK 00 AUDIO\n"
                                        "INDEX 01 01:00:00\n"
                                        "TRACK 100 AUDIO\n"
                                        "INDEX 01 01:00:00\n"
                                        "TRACK 03\n" // no type
                                        "INDEX 01 01:00:00\n"
                                        "TRACK 04 AUDIO\n" // no INDEX 01
                                        "INDEX 00 01:00:00\n"
                                        "TRACK 05 AUDIO\n" // not after the track before
                                        "INDEX 01 00:05:00\n"
                                        "TRACK 06 AUDIO\n" // its INDEX 00 after its INDEX 01
                                        "INDEX 01 02:00:00\n"
                                        "INDEX 00 02:30:00\n"
                                        "TRACK 07 AUDIO\n" // its INDEX 00 before the track before's start
                                        "INDEX 00 01:00:00\n"
                                        "INDEX 01 03:00:00\n"
                                        "TRACK 08 MODE1/2352\n" // a data track: kept, ends the one before
                                        "INDEX 01 04:00:00\n"
                                        "FILE \"\" WAVE\n" // no name: what follows is in no file
                                        "TRACK 09 AUDIO\n"
                                        "INDEX 01 00:00:00\n");
    ASSERT_EQ(sheet.files.size(), 1u);
    ASSERT_EQ(sheet.tracks.size(), 4u);
    EXPECT_EQ(sheet.tracks[0].number, 2);
    EXPECT_EQ(sheet.tracks[0].title, "Два");
    ExpectPlace(sheet.tracks[0].start, 0, At(0, 10, 0));
    EXPECT_EQ(sheet.tracks[1].number, 6);
    EXPECT_FALSE(sheet.tracks[1].pregap);
    EXPECT_EQ(sheet.tracks[2].number, 7);
    EXPECT_FALSE(sheet.tracks[2].pregap);
    EXPECT_EQ(CueTrackEnd(sheet, 2), At(4, 0, 0));
    EXPECT_EQ(sheet.tracks[3].number, 8);
    EXPECT_FALSE(sheet.tracks[3].audio);
}

TEST(ReadCueSheet, AbsurdSheetsStayWithinBounds)
{
    std::string many = "FILE \"a.wav\" WAVE\n";
    for (int i = 1; i <= 500; ++i) {
        many += "TRACK " + std::to_string(i) + " AUDIO\nINDEX 01 " + std::to_string(i) + ":00:00\n";
    }
    for (int i = 0; i < 100'000; ++i) many += "FILE \"unused.wav\" WAVE\n";
    const CueSheet sheet = ReadCueSheet(many);
    EXPECT_EQ(sheet.tracks.size(), 99u);
    EXPECT_EQ(sheet.files.size(), 1u);

    const CueSheet longest = ReadCueSheet("FILE a WAVE\nTRACK 1 AUDIO\nINDEX 01 99999:59:74\n"
                                          "TRACK 2 AUDIO\nINDEX 01 100000:00:00\n"
                                          "TRACK 3 AUDIO\nINDEX 01 000000000000000000000000001:00:00\n");
    ASSERT_EQ(longest.tracks.size(), 1u);
    EXPECT_EQ(longest.tracks[0].start.frames, At(kMaxCueMinutes, 59, 74));
}

TEST(SampleOffsetOfFrames, IsExactInIntegers)
{
    EXPECT_EQ(SampleOffsetOfFrames(1, 44'100), 588);
    EXPECT_EQ(SampleOffsetOfFrames(At(3, 15, 20), 44'100), 14'645 * 588);
    EXPECT_EQ(SampleOffsetOfFrames(At(3, 15, 20), 48'000), 14'645 * 640);
    // 32 kHz holds no whole number of samples a frame: the place rounds down.
    EXPECT_EQ(SampleOffsetOfFrames(1, 32'000), 426);
    EXPECT_EQ(SampleOffsetOfFrames(At(kMaxCueMinutes, 59, 74), 2'147'483'647),
              At(kMaxCueMinutes, 59, 74) * 2'147'483'647 / 75);
}
