// Album images read as their tracks: the tracks, one after another, are the
// image decoded whole, sample for sample, in every lossless format an image
// is kept in; a seek inside a track lands on its sample; and the next track
// goes on with the image's decoder that the track before hands on.

#include "engine_test_env.h"
#include "platform/engine/image_range.h"
#include "tests/support/audio_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

namespace {

std::vector<std::int16_t> ReadAll(Decoder& decoder)
{
    std::vector<std::int16_t> samples;
    std::int16_t block[2 * 4096];
    while (const std::uint32_t n = decoder.Read(block, 4096))
        samples.insert(samples.end(), block, block + 2 * n);
    return samples;
}

// The image's samples, decoded whole; none when it does not open.
std::vector<std::int16_t> DecodedWhole(const std::string& image)
{
    std::unique_ptr<Decoder> whole = OpenDecoder(image.c_str());
    return whole ? ReadAll(*whole) : std::vector<std::int16_t>();
}

std::unique_ptr<ImageRangeDecoder> OpenTrack(const std::string& image, ImageRange range)
{
    return ImageRangeDecoder::Open(OpenDecoder(image.c_str()), image, range);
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
    const std::vector<std::int16_t> expected = DecodedWhole(image);
    ASSERT_FALSE(expected.empty());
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
    const std::vector<std::int16_t> expected = DecodedWhole(image);
    ASSERT_FALSE(expected.empty());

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

// The image decoded on across the boundaries: with the file gone, no track
// could open it again, and yet the tracks read one after another are the image.
TEST(ImageRange, TheNextTrackGoesOnWithTheImageTheTrackBeforeHandsOn)
{
    TempFolder folder;
    const std::string image = folder.File("image.flac");
    ASSERT_TRUE(MakeAlbumImage(image, 4.0));
    const std::vector<std::int16_t> expected = DecodedWhole(image);
    ASSERT_FALSE(expected.empty());

    std::unique_ptr<ImageRangeDecoder> first = OpenTrack(image, {0, kSecond});
    ASSERT_NE(first, nullptr);
    std::unique_ptr<ImageRangeDecoder> second = ImageRangeDecoder::Following(*first, {kSecond, kThird});
    std::unique_ptr<ImageRangeDecoder> third = ImageRangeDecoder::Following(*second, {kThird, 0});
    EXPECT_EQ(second->LengthFrames(), kThird - kSecond);
    EXPECT_NEAR(double(third->LengthFrames()), double(expected.size() / 2 - kThird), 2);
    ASSERT_EQ(std::remove(image.c_str()), 0);

    std::vector<std::int16_t> joined;
    for (ImageRangeDecoder* track : {first.get(), second.get(), third.get()}) {
        const std::vector<std::int16_t> samples = ReadAll(*track);
        joined.insert(joined.end(), samples.begin(), samples.end());
    }
    EXPECT_TRUE(joined == expected) << "joined " << joined.size() << " samples of " << expected.size();
}

TEST(ImageRange, WithoutTheImageHandedOnATrackOpensItItself)
{
    TempFolder folder;
    const std::string image = folder.File("image.wv");
    ASSERT_TRUE(MakeAlbumImage(image, 4.0));
    const std::vector<std::int16_t> expected = DecodedWhole(image);
    ASSERT_FALSE(expected.empty());
    const auto part = [&](std::uint64_t from, std::uint64_t to) {
        return std::vector<std::int16_t>(expected.begin() + 2 * from, expected.begin() + 2 * to);
    };

    // The track before goes before its end (another track double-clicked).
    std::unique_ptr<ImageRangeDecoder> first = OpenTrack(image, {0, kSecond});
    std::unique_ptr<ImageRangeDecoder> second = ImageRangeDecoder::Following(*first, {kSecond, kThird});
    first.reset();
    EXPECT_TRUE(ReadAll(*second) == part(kSecond, kThird));

    // Sought back after handing the image on, a track opens it again.
    first = OpenTrack(image, {0, kSecond});
    second = ImageRangeDecoder::Following(*first, {kSecond, kThird});
    EXPECT_TRUE(ReadAll(*first) == part(0, kSecond));
    ASSERT_TRUE(first->Seek(1000));
    EXPECT_TRUE(ReadAll(*first) == part(1000, kSecond));
    EXPECT_TRUE(ReadAll(*second) == part(kSecond, kThird));

    // Sought before the image came, a track opens its own.
    first = OpenTrack(image, {0, kSecond});
    second = ImageRangeDecoder::Following(*first, {kSecond, kThird});
    ASSERT_TRUE(second->Seek(500));
    EXPECT_TRUE(ReadAll(*second) == part(kSecond + 500, kThird));
}

// A track waiting for the image, freed meanwhile, never keeps its stream from going.
TEST(ImageRange, ATrackWaitingForTheImageGivesUpWhenItGoes)
{
    TempFolder folder;
    const std::string image = folder.File("image.wav");
    ASSERT_TRUE(MakeAlbumImage(image, 2.0));
    std::unique_ptr<ImageRangeDecoder> first = OpenTrack(image, {0, kSecond});
    std::unique_ptr<ImageRangeDecoder> second = ImageRangeDecoder::Following(*first, {kSecond, 0});
    std::uint32_t read = 1;
    std::thread reader([&] {
        std::int16_t block[2 * 64];
        read = second->Read(block, 64);
    });
    second->Interrupt();
    reader.join();
    EXPECT_EQ(read, 0u);
}

} // namespace
