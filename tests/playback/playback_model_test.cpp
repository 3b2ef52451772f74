// The playback model's transitions, without a window: every operation from
// every state, as one table.

#include "fake_audio_engine.h"
#include "playback/playback_model.h"
#include "playback/transport_state.h"
#include "playlists/tables.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/fake_platform.h"
#include "tests/support/player_harness.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace lirvan;

namespace {

// Checks PlaybackModel against a fake audio engine, with no window. Each Transition row names a
// starting state, an operation and the expected results. The parameterized test builds a fresh
// model with three tracks, brings it to the start state with Stop or Pause, spies on Seeked, runs
// the operation, and compares state, timer, stream, current track and Seeked count with the row.
// The remaining tests drive OpenTracks, PlayTrack, AddTracks and RefreshTrackList and read what
// the engine was told to create or prepare. ResetPlayerState comes first in each test because the
// track table and its slot count live outside the model.
enum class Start { NoStream, Playing, Paused };

// One row: the expected model after the operation, read through State, TimerRunning, StreamLoaded
// and CurrentTrack.
struct Transition {
    const char* name;
    Start start;
    std::function<void(PlaybackModel&)> operation;
    PlaybackState state;
    bool timer;
    bool streamLoaded;
    int currentTrack;
    int seeked; // Seeked notifications the operation sent
};

// Play without a stream still expects Playing with the timer running. Previous from track 0 of
// three wraps to 2. Replaying the current track and SeekTo with a stream each count one Seeked;
// SeekTo without a stream counts none.
const Transition kTransitions[] = {
    {"play without a stream", Start::NoStream, &PlaybackModel::Play, PlaybackState::Playing, true, false, 0,
     0},
    {"pause without a stream", Start::NoStream, &PlaybackModel::Pause, PlaybackState::Paused, false, false, 0,
     0},
    {"stop without a stream", Start::NoStream, &PlaybackModel::Stop, PlaybackState::Stopped, false, false, 0,
     0},
    {"play while playing", Start::Playing, &PlaybackModel::Play, PlaybackState::Playing, true, true, 0, 0},
    {"pause while playing", Start::Playing, &PlaybackModel::Pause, PlaybackState::Paused, false, true, 0, 0},
    {"stop while playing", Start::Playing, &PlaybackModel::Stop, PlaybackState::Stopped, false, false, 0, 0},
    {"play while paused", Start::Paused, &PlaybackModel::Play, PlaybackState::Playing, true, true, 0, 0},
    {"pause while paused", Start::Paused, &PlaybackModel::Pause, PlaybackState::Paused, false, true, 0, 0},
    {"stop while paused", Start::Paused, &PlaybackModel::Stop, PlaybackState::Stopped, false, false, 0, 0},
    {"next", Start::Playing, &PlaybackModel::Next, PlaybackState::Playing, true, true, 1, 0},
    {"previous before the first is the last", Start::Playing, &PlaybackModel::Previous,
     PlaybackState::Playing, true, true, 2, 0},
    {"another track", Start::Paused, [](PlaybackModel& m) { m.PlayTrack(2); }, PlaybackState::Playing, true,
     true, 2, 0},
    {"the current track again restarts it", Start::Playing, [](PlaybackModel& m) { m.PlayTrack(0); },
     PlaybackState::Playing, true, true, 0, 1},
    {"seek while playing", Start::Playing, [](PlaybackModel& m) { m.SeekTo(4000); }, PlaybackState::Playing,
     true, true, 0, 1},
    {"seek while paused stays paused", Start::Paused, [](PlaybackModel& m) { m.SeekTo(4000); },
     PlaybackState::Paused, false, true, 0, 1},
    {"seek without a stream", Start::NoStream, [](PlaybackModel& m) { m.SeekTo(4000); },
     PlaybackState::Stopped, false, false, 0, 0},
    {"the slider where the tick put it", Start::Playing, [](PlaybackModel& m) { m.SeekToPercent(0); },
     PlaybackState::Playing, true, true, 0, 0},
};

// Carries no state of its own; each row gets a new engine and model in the test body.
class PlaybackModelTest : public ::testing::TestWithParam<Transition> { };

TEST_P(PlaybackModelTest, Transition)
{
    const Transition& t = GetParam();
    // Clears the shared tables so a row never sees tracks left by an earlier test.
    ResetPlayerState();
    FakeAudioEngine engine;
    // Gives the stream a known length of 100 seconds in engine units, so seeks land inside it.
    engine.length = 100 * kBytesPerSecond;
    PlaybackModel model(engine);
    // Opening starts track 0 playing, which is already the Playing start, so only the other two
    // starts need a call.
    model.OpenTracks({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    if (t.start == Start::NoStream) model.Stop();
    if (t.start == Start::Paused) model.Pause();
    // Attached after setup, so only Seeked notifications sent by the operation are counted.
    QSignalSpy seeked(&model, &PlaybackModel::Seeked);

    t.operation(model);
    EXPECT_EQ(model.State(), t.state);
    EXPECT_EQ(model.TimerRunning(), t.timer);
    EXPECT_EQ(model.StreamLoaded(), t.streamLoaded);
    EXPECT_EQ(model.CurrentTrack(), t.currentTrack);
    EXPECT_EQ(seeked.count(), t.seeked);
}

INSTANTIATE_TEST_SUITE_P(EveryState, PlaybackModelTest, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores. For
                             // example, "play while playing" becomes play_while_playing. The cast
                             // to unsigned char keeps isalnum defined for bytes above 127.
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(PlaybackModelUnits, MicrosecondsRoundTripToWholeFrames)
{
    // 101,000,000 µs is 101 s, so it gives 101 × kBytesPerSecond and converts back exactly. A
    // negative time clamps to 0, and even 1 µs yields a whole number of frames.
    EXPECT_EQ(PlaybackModel::UnitsOf(101'000'000), 101 * kBytesPerSecond);
    EXPECT_EQ(PlaybackModel::MicrosecondsOf(PlaybackModel::UnitsOf(101'000'000)), 101'000'000);
    EXPECT_EQ(PlaybackModel::UnitsOf(-5), 0u);
    EXPECT_EQ(PlaybackModel::UnitsOf(1) % kBytesPerFrame, 0u) << "never inside a frame";
}

} // namespace

// The path the advance would load, as the engine is told it whenever the table
// or the current track changes.
TEST(PlaybackModelPrepareNext, FollowsTheTableAndTheCurrentTrack)
{
    ResetPlayerState();
    FakeAudioEngine engine;
    PlaybackModel model(engine);
    model.OpenTracks({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
    // Track 0 plays, so the prepared path is its successor, b.
    EXPECT_EQ(engine.prepared, "/m/b.mp3") << "after a load";
    model.PlayTrack(2);
    // Track 2 is the last of three, so the advance wraps to a.
    EXPECT_EQ(engine.prepared, "/m/a.mp3") << "after the last, the first";
    model.AddTracks({"/m/d.mp3"});
    // d is appended after the playing c and becomes its successor.
    EXPECT_EQ(engine.prepared, "/m/d.mp3") << "after an add";

    // The next track removed, as the playlist command does it.
    for (int i = 3; i < TrackCount(); ++i) TrackTable[i] = TrackTable[i + 1];
    // Shifting entries down from index 3 drops d, and the lowered count makes c last again.
    --trackSlots;
    model.RefreshTrackList();
    EXPECT_EQ(engine.prepared, "/m/a.mp3") << "after a removal";

    trackSlots = 0;
    // With no slots there is nothing to prepare, so the path is empty.
    model.RefreshTrackList();
    EXPECT_EQ(engine.prepared, "") << "an empty table";
}

TEST(PlaybackModelPrepareNext, NothingWhileNoStreamIsLoaded)
{
    ResetPlayerState();
    FakeAudioEngine engine;
    // a fails to load, so the open leaves no stream and nothing is prepared. Next then plays b,
    // whose successor wraps to a.
    engine.unplayable = {"/m/a.mp3"};
    PlaybackModel model(engine);
    model.OpenTracks({"/m/a.mp3", "/m/b.mp3"});
    EXPECT_EQ(engine.prepared, "") << "the track could not be loaded";
    model.Next();
    EXPECT_EQ(engine.prepared, "/m/a.mp3");
    model.Stop();
    model.RefreshTrackList();
    EXPECT_EQ(engine.prepared, "") << "stopped, nothing advances";
}

// Each track is loaded, and prepared to follow, at the gain its tags give in
// the mode set: the album's by default, the track's, or none.
TEST(PlaybackModelReplayGain, TracksLoadAndArePreparedAtTheirTagsGain)
{
    ResetPlayerState();
    TempExeFolder folder;
    const std::string album = folder.Path() + "album.flac", plain = folder.Path() + "plain.flac";
    // −6.02 dB is a factor of 0.5 and −12.04 dB one of 0.25; the fake engine records these as
    // x0.500 and x0.250.
    ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=0.2 -metadata 'REPLAYGAIN_TRACK_GAIN=-6.02 dB' -metadata "
                           "'REPLAYGAIN_ALBUM_GAIN=-12.04 dB' '" +
                           album + "'"));
    ASSERT_TRUE(EncodeWith("-f lavfi -i sine=d=0.2 '" + plain + "'"));
    FakeAudioEngine engine;
    PlaybackModel model(engine);
    model.OpenTracks({plain, album});
    // The untagged file plays first and its create call has no factor. The album file follows at
    // its album gain, the default.
    EXPECT_EQ(engine.CallsOf("AudioStreamCreateFile").back(), "AudioStreamCreateFile " + plain) << "untagged";
    EXPECT_EQ(engine.prepared, album + " x0.250");
    model.PlayTrack(1);
    EXPECT_EQ(engine.CallsOf("AudioStreamCreateFile").back(), "AudioStreamCreateFile " + album + " x0.250");
    model.SetReplayGainMode(ReplayGainMode::kTrack);
    model.PlayTrack(1);
    EXPECT_EQ(engine.CallsOf("AudioStreamCreateFile").back(), "AudioStreamCreateFile " + album + " x0.500");
    // With gain off, replaying the untagged track prepares the album file with no factor at all.
    model.SetReplayGainMode(ReplayGainMode::kOff);
    model.PlayTrack(0);
    EXPECT_EQ(engine.prepared, album);
}
