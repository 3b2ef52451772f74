// Sheets kept inside album images, as the flac, metaflac and wavpack tools
// write them: read from the image, and the image opened as its tracks through
// the doors, a folder's included.

#include "platform/embedded_cue_sheet.h"
#include "playlists/album_tracks.h"
#include "playlists/track_expansion.h"
#include "tests/support/audio_fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Two tracks, the second with a pregap, as a ripper's sheet gives them.
constexpr const char* kSheet = "PERFORMER \"Группа\"\n"
                               "TITLE \"Альбом\"\n"
                               "FILE \"CDImage.wav\" WAVE\n"
                               "  TRACK 01 AUDIO\n"
                               "    TITLE \"Дым\"\n"
                               "    INDEX 01 00:00:00\n"
                               "  TRACK 02 AUDIO\n"
                               "    TITLE \"Лёд\"\n"
                               "    INDEX 00 00:02:00\n"
                               "    INDEX 01 00:02:30\n";

class EmbeddedSheetsTest : public ::testing::Test {
protected:
    EmbeddedSheetsTest()
    {
        char name[] = "/tmp/lirvan-embedded-XXXXXX";
        m_folder = ::mkdtemp(name);
        std::ofstream(m_folder + "/sheet.cue") << kSheet;
        EXPECT_TRUE(MakeAlbumImage(m_folder + "/image.wav", 4.0));
    }
    ~EmbeddedSheetsTest() override { fs::remove_all(m_folder); }

    // Runs a shell command in the folder; true when it succeeded.
    bool Run(const std::string& command)
    {
        return std::system(("cd '" + m_folder + "' && " + command + " >/dev/null 2>&1").c_str()) == 0;
    }

    std::string m_folder;
};

// The second track starts at 2.4 s: 180 CD frames of 588 frames of 4 bytes.
constexpr std::uint64_t kSecondAt = 180 * 588 * 4;

TEST_F(EmbeddedSheetsTest, EveryWayAnImageKeepsItsSheetGivesItsTracks)
{
    ASSERT_TRUE(Run("flac --silent -o comment.flac image.wav && "
                    "metaflac --set-tag-from-file=CUESHEET=sheet.cue comment.flac"));
    ASSERT_TRUE(Run("flac --silent --cuesheet=sheet.cue -o block.flac image.wav"));
    ASSERT_TRUE(Run("wavpack -q image.wav -o image.wv -w Cuesheet=@sheet.cue"));
    for (const char* name : {"comment.flac", "block.flac", "image.wv"}) {
        SCOPED_TRACE(name);
        const std::string image = m_folder + "/" + name;
        const std::vector<AlbumTrack> tracks = ReadAlbumTracks(image);
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[0].path, image + "/01");
        EXPECT_EQ(tracks[0].image, image) << "the image the sheet is in, whatever file it names";
        EXPECT_EQ(tracks[0].length, kSecondAt) << "the pregap heard at the end of the track before";
        EXPECT_EQ(tracks[1].offset, kSecondAt);
        EXPECT_EQ(tracks[1].length, 0u);
    }
    // The comment keeps the titles; the block, written by the encoder, only the places.
    EXPECT_EQ(ReadAlbumTracks(m_folder + "/comment.flac")[1].name, "Лёд");
    EXPECT_EQ(ReadAlbumTracks(m_folder + "/block.flac")[1].name, "block 02");
}

TEST_F(EmbeddedSheetsTest, AnImageWithItsSheetInsideOpensAsItsTracksThroughTheDoors)
{
    ASSERT_TRUE(Run("mkdir album && flac --silent -o album/Альбом.flac image.wav && "
                    "metaflac --set-tag-from-file=CUESHEET=sheet.cue album/Альбом.flac && "
                    "flac --silent -o album/single.flac image.wav"));
    const std::string album = m_folder + "/album";
    EXPECT_THAT(
        TrackPathsOf({album}),
        ::testing::ElementsAre(album + "/single.flac", album + "/Альбом.flac/01", album + "/Альбом.flac/02"));
    EXPECT_THAT(TrackPathsOf({album + "/Альбом.flac"}),
                ::testing::ElementsAre(album + "/Альбом.flac/01", album + "/Альбом.flac/02"));
    const TrackFile second = TrackFileOf(album + "/Альбом.flac/02");
    EXPECT_EQ(second.path, album + "/Альбом.flac");
    EXPECT_EQ(second.offset, kSecondAt);
}

TEST(EmbeddedCueSheetOf, DamagedMetadataGivesNoSheet)
{
    // Blocks whose lengths run past the bytes, an APE tag larger than the file.
    EXPECT_EQ(EmbeddedCueSheetOf(std::string("fLaC\x84\xFF\xFF\xFF", 8), {}), "");
    EXPECT_EQ(EmbeddedCueSheetOf(std::string("fLaC\x85\x00\x00\x10", 8) + std::string(16, 'x'), {}), "");
    std::string footer = "APETAGEX" + std::string(24, '\0');
    footer[12] = '\x7F';
    footer[16] = '\x01';
    EXPECT_EQ(EmbeddedCueSheetOf({}, footer), "");
}

} // namespace
