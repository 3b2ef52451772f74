// Album images read as their tracks: the tracks, one after another, are the
// image decoded whole, sample for sample, in every lossless format an image
// is kept in; and a seek inside a track lands on its sample.

#include "engine_test_env.h"
#include "platform/engine/image_range.h"
#include "tests/support/audio_fixtures.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::int16_t> ReadAll(Decoder& decoder)
{
    std::vector<std::int16_t> samples;
    std::int16_t block[2 * 4096];
    while (const std::uint32_t n = decoder.Read(block, 4096))
        samples.insert(samples.end(), block, block + 2 * n);
    return samples;
}

std::unique_ptr<Decoder> OpenTrack(const std::string& image, ImageRange range)
{
    return ImageRangeDecoder::Open(OpenDecoder(image.c_str()), range);
}

class ImageRangeTest : public ::testing::TestWithParam<const char*> {
protected:
    std::string MakeImage()
    {
        const std::string image = m_folder.File(std::string("image.") + GetParam());
        EXPECT_TRUE(MakeAlbumImage(image, 4.0));
        return image;
    }
    TempFolder m_folder;
};

// The bounds of three tracks as a sheet gives them: INDEX 01 at 00:00:00,
// 00:01:20 and 00:02:61 (mm:ss:ff, 75 frames a second).
constexpr std::uint64_t kSecond = OutputFrameOfCdFrames(1 * 75 + 20);
constexpr std::uint64_t kThird = OutputFrameOfCdFrames(2 * 75 + 61);

TEST_P(ImageRangeTest, TheTracksOneAfterAnotherAreTheImageWhole)
{
    const std::string image = MakeImage();
    std::unique_ptr<Decoder> whole = OpenDecoder(image.c_str());
    ASSERT_NE(whole, nullptr);
    const std::vector<std::int16_t> expected = ReadAll(*whole);
    ASSERT_GT(expected.size(), 2 * kThird);

    std::vector<std::int16_t> joined;
    const ImageRange tracks[] = {{0, kSecond}, {kSecond, kThird}, {kThird, 0}};
    for (const ImageRange& range : tracks) {
        std::unique_ptr<Decoder> track = OpenTrack(image, range);
        ASSERT_NE(track, nullptr);
        const std::uint64_t end = range.end ? range.end : expected.size() / 2;
        EXPECT_NEAR(double(track->LengthFrames()), double(end - range.first), range.end ? 0 : 2);
        const std::vector<std::int16_t> samples = ReadAll(*track);
        if (range.end) {
            EXPECT_EQ(samples.size(), 2 * (range.end - range.first));
        }
        joined.insert(joined.end(), samples.begin(), samples.end());
    }
    EXPECT_TRUE(joined == expected) << "joined " << joined.size() << " samples of " << expected.size();
}

TEST_P(ImageRangeTest, ASeekInsideATrackLandsOnItsSample)
{
    const std::string image = MakeImage();
    std::unique_ptr<Decoder> whole = OpenDecoder(image.c_str());
    ASSERT_NE(whole, nullptr);
    const std::vector<std::int16_t> expected = ReadAll(*whole);

    std::unique_ptr<Decoder> track = OpenTrack(image, {kSecond, kThird});
    ASSERT_NE(track, nullptr);
    const std::uint64_t into = 12345;
    ASSERT_TRUE(track->Seek(into));
    const std::vector<std::int16_t> rest = ReadAll(*track);
    ASSERT_EQ(rest.size(), 2 * (kThird - kSecond - into));
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), expected.begin() + 2 * (kSecond + into)));
    // Past the track's end is the next track's, not this one's.
    EXPECT_FALSE(track->Seek(kThird - kSecond + 1));
}

INSTANTIATE_TEST_SUITE_P(Images, ImageRangeTest, ::testing::Values("flac", "wv", "ape", "tta", "wav"));

TEST(ImageRange, ASheetPlacePastTheImageOrAnEmptyTrackOpensNothing)
{
    TempFolder folder;
    const std::string image = folder.File("short.wav");
    WriteToneWav(image, 1.0, 440);
    EXPECT_EQ(OpenTrack(image, {OutputFrameOfCdFrames(10 * 75), 0}), nullptr);
    EXPECT_EQ(OpenTrack(image, {kSecond, kSecond}), nullptr);
}

} // namespace
