// The tracks of album images as rows: a sheet's tracks in its order with their
// names and stretches of the image, the image found as rippers leave it, and
// the row's path, which reads back as the same track.

#include "platform/audio_engine.h"
#include "platform/text_file.h"
#include "playlists/album_tracks.h"
#include "playlists/file_readers.h"
#include "playlists/tables.h"
#include "playlists/track_expansion.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class AlbumTracksTest : public ::testing::Test {
protected:
    AlbumTracksTest()
    {
        char name[] = "/tmp/lirvan-album-XXXXXX";
        m_folder = ::mkdtemp(name);
    }
    ~AlbumTracksTest() override { fs::remove_all(m_folder); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_folder + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string m_folder;
};

// 588 frames of 4 bytes a CD frame; 75 CD frames a second.
constexpr std::uint64_t kBytesPerCdFrame = 588 * kBytesPerFrame;

TEST_F(AlbumTracksTest, AWindows1251SheetGivesItsTracksInOrderWithTheirStretches)
{
    Write("Альбом.flac", "image");
    // As a Windows ripper writes it: Windows-1251, CR LF, REM lines, a track
    // without a title and one with a pregap.
    const std::string sheet = Write("Альбом.cue",
                                    "REM GENRE Rock\r\n"
                                    "PERFORMER \"\xC3\xF0\xF3\xEF\xEF\xE0\"\r\n"      // Группа
                                    "TITLE \"\xC0\xEB\xFC\xE1\xEE\xEC\"\r\n"          // Альбом
                                    "FILE \"\xC0\xEB\xFC\xE1\xEE\xEC.flac\" WAVE\r\n" // Альбом.flac
                                    "  TRACK 01 AUDIO\r\n"
                                    "    TITLE \"\xC4\xFB\xEC\"\r\n" // Дым
                                    "    INDEX 01 00:00:00\r\n"
                                    "  TRACK 02 AUDIO\r\n"
                                    "    TITLE \"\xCB\xB8\xE4\"\r\n"             // Лёд
                                    "    PERFORMER \"\xC3\xEE\xF1\xF2\xFC\"\r\n" // Гость
                                    "    INDEX 00 03:10:00\r\n"
                                    "    INDEX 01 03:12:30\r\n"
                                    "  TRACK 03 AUDIO\r\n"
                                    "    INDEX 01 07:00:74\r\n");
    const std::vector<AlbumTrack> tracks = ReadAlbumTracks(sheet);
    ASSERT_EQ(tracks.size(), 3u);
    const std::uint64_t second = (3 * 60 * 75 + 12 * 75 + 30) * kBytesPerCdFrame;
    const std::uint64_t third = (7 * 60 * 75 + 74) * kBytesPerCdFrame;

    EXPECT_EQ(tracks[0].path, sheet + "/01");
    EXPECT_EQ(tracks[0].image, m_folder + "/Альбом.flac");
    EXPECT_EQ(tracks[0].name, "Дым");
    EXPECT_EQ(tracks[0].performer, "Группа");
    EXPECT_EQ(tracks[0].album, "Альбом");
    EXPECT_EQ(tracks[0].albumArtist, "Группа");
    // The pregap of the second track is heard at the end of the first.
    EXPECT_EQ(tracks[0].offset, 0u);
    EXPECT_EQ(tracks[0].length, second);

    EXPECT_EQ(tracks[1].name, "Лёд");
    EXPECT_EQ(tracks[1].performer, "Гость");
    EXPECT_EQ(tracks[1].offset, second);
    EXPECT_EQ(tracks[1].length, third - second);

    // Untitled, it is named by the sheet and its number; it runs to the image's end.
    EXPECT_EQ(tracks[2].name, "Альбом 03");
    EXPECT_EQ(tracks[2].number, 3);
    EXPECT_EQ(tracks[2].offset, third);
    EXPECT_EQ(tracks[2].length, 0u);
}

TEST_F(AlbumTracksTest, TheImageIsFoundAsRippersLeaveIt)
{
    const auto imageOf = [&](const std::string& sheet, const std::string& written) {
        const std::string path =
            Write(sheet, "FILE \"" + written + "\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
        const std::vector<AlbumTrack> tracks = ReadAlbumTracks(path);
        return tracks.size() == 1 ? tracks[0].image : std::string("no track");
    };
    Write("case/АЛЬБОМ.FLAC", "image");
    EXPECT_EQ(imageOf("case/a.cue", "Альбом.flac"), m_folder + "/case/АЛЬБОМ.FLAC");
    // Compressed after the sheet was written, or by another name.
    Write("again/Альбом.flac", "image");
    Write("again/cover.jpg", "picture");
    EXPECT_EQ(imageOf("again/a.cue", "Альбом.wav"), m_folder + "/again/Альбом.flac");
    EXPECT_EQ(imageOf("again/b.cue", "Range.ape"), m_folder + "/again/Альбом.flac");
    EXPECT_EQ(imageOf("again/c.cue", "C:\\Rips\\Альбом.flac"), m_folder + "/again/Альбом.flac");
    // Two images and neither named: the track stays, with no file to play.
    Write("two/x.flac", "image");
    Write("two/y.flac", "image");
    EXPECT_EQ(imageOf("two/a.cue", "z.flac"), "");
}

TEST_F(AlbumTracksTest, ATrackStartsInTheFileOfItsIndex01)
{
    Write("1.wav", "one");
    Write("2.wav", "two");
    const std::string sheet = Write("a.cue",
                                    "FILE \"1.wav\" WAVE\n"
                                    "TRACK 01 AUDIO\n"
                                    "INDEX 01 00:00:00\n"
                                    "TRACK 02 AUDIO\n"
                                    "INDEX 00 04:00:00\n"
                                    "FILE \"2.wav\" WAVE\n"
                                    "INDEX 01 00:00:00\n");
    const std::vector<AlbumTrack> tracks = ReadAlbumTracks(sheet);
    ASSERT_EQ(tracks.size(), 2u);
    // The first runs to its file's end, the second's pregap with it.
    EXPECT_EQ(tracks[0].image, m_folder + "/1.wav");
    EXPECT_EQ(tracks[0].length, 0u);
    EXPECT_EQ(tracks[1].image, m_folder + "/2.wav");
    EXPECT_EQ(tracks[1].offset, 0u);
}

TEST_F(AlbumTracksTest, ARowsPathNamesItsTrackAndNoRealFile)
{
    Write("a.flac", "image");
    const std::string sheet = Write("Сборник.cue", "FILE a.flac WAVE\nTRACK 07 AUDIO\nINDEX 01 00:00:00\n");
    ASSERT_EQ(AlbumTrackPath(sheet, 7), sheet + "/07");
    const std::optional<AlbumTrackPlace> place = AlbumTrackPlaceOf(sheet + "/07");
    ASSERT_TRUE(place);
    EXPECT_EQ(place->sheet, sheet);
    EXPECT_EQ(place->number, 7);
    const std::optional<AlbumTrack> track = ReadAlbumTrack(sheet + "/07");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->image, m_folder + "/a.flac");

    // A folder's file, a missing sheet, another form: not rows of a sheet.
    Write("folder/07", "a file");
    EXPECT_FALSE(AlbumTrackPlaceOf(m_folder + "/folder/07"));
    EXPECT_FALSE(AlbumTrackPlaceOf(m_folder + "/gone.cue/07"));
    EXPECT_FALSE(AlbumTrackPlaceOf(sheet + "/7"));
    EXPECT_FALSE(AlbumTrackPlaceOf(sheet + "/00"));
    EXPECT_FALSE(ReadAlbumTrack(sheet + "/08"));
}

TEST_F(AlbumTracksTest, RecordsOfSheetsAreNamedByTheirTracks)
{
    Write("a.flac", "image");
    const std::string sheet = Write("Альбом.cue",
                                    "FILE a.flac WAVE\n"
                                    "TRACK 01 AUDIO\nTITLE Дым\nINDEX 01 00:00:00\n"
                                    "TRACK 02 AUDIO\nINDEX 01 01:00:00\n");
    s_simple records[4];
    records[0].SetFromPath(sheet + "/02");
    records[1].SetFromPath(m_folder + "/a.flac");
    records[2].SetFromPath(sheet + "/01");
    records[3].SetFromPath(sheet + "/05"); // gone from the sheet since
    NameAlbumTracks(records, 4);
    EXPECT_EQ(records[0].name, "Альбом 02");
    EXPECT_EQ(records[1].name, "a");
    EXPECT_EQ(records[2].name, "Дым");
    EXPECT_EQ(records[3].name, "Альбом 05");
}

// A saved playlist of sheet tracks reads back as the same tracks, named and in order.
TEST_F(AlbumTracksTest, APlaylistOfSheetTracksReadsBackWhole)
{
    Write("a.flac", "image");
    const std::string sheet = Write("Альбом.cue",
                                    "FILE a.flac WAVE\n"
                                    "TRACK 01 AUDIO\nTITLE Дым\nINDEX 01 00:00:00\n"
                                    "TRACK 02 AUDIO\nTITLE Лёд\nINDEX 01 01:00:00\n");
    const std::string list =
        Write("list.plt", sheet + "/02\r\n" + m_folder + "/a.flac\r\n" + sheet + "/01\r\n");
    s_simple table[5];
    auto file = TextFile::Open(list, TextFile::Access::Read);
    ASSERT_EQ(ReadPlaylistFile(*file, table), 4);
    EXPECT_EQ(table[0].path, sheet + "/02");
    EXPECT_EQ(table[0].name, "Лёд");
    EXPECT_EQ(table[1].name, "a");
    EXPECT_EQ(table[2].name, "Дым");
    EXPECT_EQ(TrackFileOf(table[2].path).path, m_folder + "/a.flac");
    EXPECT_EQ(TrackFileOf(table[0].path).offset, 60 * 75 * kBytesPerCdFrame);
}

// A folder holding an image and its sheet lists the sheet's tracks, not the
// image; a second sheet of the same album adds nothing.
TEST_F(AlbumTracksTest, AFolderListsAnAlbumOnceAsItsTracks)
{
    Write("Исполнитель - Альбом (1999)/Альбом.flac", "image");
    Write("Исполнитель - Альбом (1999)/cover.jpg", "picture");
    const std::string album = m_folder + "/Исполнитель - Альбом (1999)";
    const std::string sheet = "FILE \"Альбом.flac\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                              "TRACK 02 AUDIO\nINDEX 01 00:01:00\n";
    Write("Исполнитель - Альбом (1999)/Альбом.cue", sheet);
    Write("Исполнитель - Альбом (1999)/Альбом (utf-8).cue", sheet);
    Write("Исполнитель - Альбом (1999)/bonus.mp3", "");
    // Sorted by path: the second sheet comes first and stands for the album.
    EXPECT_THAT(TrackPathsOf({album}),
                ::testing::ElementsAre(album + "/bonus.mp3", album + "/Альбом (utf-8).cue/01",
                                       album + "/Альбом (utf-8).cue/02"));
    // Either sheet, named on its own, gives its tracks.
    EXPECT_THAT(TrackPathsOf({album + "/Альбом.cue"}),
                ::testing::ElementsAre(album + "/Альбом.cue/01", album + "/Альбом.cue/02"));
}

// A sheet's REM REPLAYGAIN lines give its tracks' gains: the album's for the
// sheet, each track's its own.
TEST_F(AlbumTracksTest, ASheetsReplayGainIsItsTracksGain)
{
    Write("a.wav", "image");
    const std::string sheet = Write("a.cue",
                                    "REM REPLAYGAIN_ALBUM_GAIN -12.04 dB\n"
                                    "REM REPLAYGAIN_ALBUM_PEAK 0.125\n"
                                    "FILE \"a.wav\" WAVE\n"
                                    "  TRACK 01 AUDIO\n"
                                    "    REM REPLAYGAIN_TRACK_GAIN -6.02 dB\n"
                                    "    INDEX 01 00:00:00\n"
                                    "  TRACK 02 AUDIO\n"
                                    "    INDEX 01 01:00:00\n");
    const std::string first = AlbumTrackPath(sheet, 1), second = AlbumTrackPath(sheet, 2);
    EXPECT_NEAR(TrackFileOf(first, ReplayGainMode::kAlbum).gain, 0.25, 0.001);
    EXPECT_NEAR(TrackFileOf(first, ReplayGainMode::kTrack).gain, 0.5, 0.001);
    EXPECT_NEAR(TrackFileOf(second, ReplayGainMode::kTrack).gain, 0.25, 0.001) << "the album's, having none";
    EXPECT_EQ(TrackFileOf(second, ReplayGainMode::kOff).gain, 1.0f);
    EXPECT_EQ(TrackFileOf(second).gain, 1.0f);
}

} // namespace
