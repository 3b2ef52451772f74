// The factor a track plays at from what its tags say, and the tags' text as
// taggers write it.

#include "platform/replay_gain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

float Db(double db) { return float(std::pow(10.0, db / 20.0)); }

TEST(ReplayGain, AlbumModeTakesTheAlbumsGainElseTheTracks)
{
    const ReplayGainTags both{-3.0, 0.2, -6.0, 0.2};
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kAlbum, both), Db(-6));
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kTrack, both), Db(-3));
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kOff, both), 1.0f);
    const ReplayGainTags trackOnly{-3.0, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kAlbum, trackOnly), Db(-3));
    const ReplayGainTags albumOnly{std::nullopt, std::nullopt, -6.0, std::nullopt};
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kTrack, albumOnly), Db(-6));
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kAlbum, ReplayGainTags{}), 1.0f) << "untagged";
}

TEST(ReplayGain, AGainThatWouldClipStopsAtThePeak)
{
    // +12 dB on a peak of 0.5 would clip: twice, no more.
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kTrack, {12.0, 0.5, std::nullopt, std::nullopt}), 2.0f);
    // The album's peak goes with the album's gain, the track's with the track's.
    const ReplayGainTags loud{6.0, 0.25, 6.0, 0.8};
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kAlbum, loud), 1.25f);
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kTrack, loud), Db(6));
    // Without its own peak, the other one bounds it.
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kAlbum, {std::nullopt, 0.5, 12.0, std::nullopt}), 2.0f);
    // A gain with no peak at all is bounded only by the engine's limit.
    EXPECT_FLOAT_EQ(
        ReplayGainFactor(ReplayGainMode::kTrack, {40.0, std::nullopt, std::nullopt, std::nullopt}),
        kMaxReplayGainFactor);
    // A cut is never raised by a peak.
    EXPECT_FLOAT_EQ(ReplayGainFactor(ReplayGainMode::kTrack, {-6.0, 1.2, std::nullopt, std::nullopt}),
                    Db(-6));
}

TEST(ReplayGain, TextAsTaggersWriteIt)
{
    EXPECT_EQ(ReplayGainDbOf("-6.00 dB"), -6.0);
    EXPECT_EQ(ReplayGainDbOf("+3.5 DB"), 3.5);
    EXPECT_EQ(ReplayGainDbOf(" 2.25"), 2.25);
    EXPECT_EQ(ReplayGainDbOf("-6.00 dBFS"), std::nullopt);
    EXPECT_EQ(ReplayGainDbOf("loud"), std::nullopt);
    EXPECT_EQ(ReplayGainDbOf("-900 dB"), std::nullopt);
    EXPECT_EQ(ReplayGainDbOf(""), std::nullopt);
    EXPECT_EQ(ReplayGainPeakOf("0.988831"), 0.988831);
    EXPECT_EQ(ReplayGainPeakOf("0"), std::nullopt);
    EXPECT_EQ(ReplayGainPeakOf("-1"), std::nullopt);
    // Opus: 1/256 dB toward -23 LUFS, 5 dB below ReplayGain's reference.
    EXPECT_EQ(R128GainDbOf("-2816"), -6.0);
    EXPECT_EQ(R128GainDbOf("0"), 5.0);
    EXPECT_EQ(R128GainDbOf("384"), 6.5);
    EXPECT_EQ(R128GainDbOf("-3.5"), std::nullopt);
    EXPECT_EQ(R128GainDbOf("40000"), std::nullopt) << "past Q7.8";
    EXPECT_EQ(ReplayGainModeOf("Album"), ReplayGainMode::kAlbum);
    EXPECT_EQ(ReplayGainModeOf("track"), ReplayGainMode::kTrack);
    EXPECT_EQ(ReplayGainModeOf("OFF"), ReplayGainMode::kOff);
    EXPECT_EQ(ReplayGainModeOf("albums"), std::nullopt);
}

} // namespace
