// Internet stations as a listener meets them: Icecast 2 on the loopback fed by
// ffmpeg (IcecastWorld), heard through a desktop's PipeWire whose null sink's
// monitor parec records. A station's sound is a steady tone; where it matters
// which sound is heard, the source comes back with another tone.

#include "audio_capture.h"
#include "engine_test_env.h"
#include "tests/support/child_process.h"
#include "tests/support/icecast_world.h"
#include "tests/support/pipewire_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

constexpr double kRate = 44100;
// Where the tone is told apart from silence (ffmpeg's sine is at 1/8).
constexpr double kToneLevel = 0.05;
// Generous bounds for what must happen by itself.
constexpr double kHeardWithin = 10;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class EngineStation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Start()) << "PipeWire did not start";
        engine = CreateSystemAudioEngine();
        engine->AudioInit();
    }
    void TearDown() override
    {
        engine.reset();
        EndProcess(recorder);
    }

    // Starts the station and the recording, and a stream of the station
    // playing; 0 when any of it failed.
    HSTREAM PlayStation(double hz = 440)
    {
        if (!station.Start("Станция", hz)) return 0;
        recorder = RecordMonitor("lirvan", recording);
        if (recorder <= 0) return 0;
        const HSTREAM stream = engine->AudioStreamCreateFile(station.Url().c_str());
        if (stream != 0) engine->AudioPlay(stream);
        return stream;
    }
    std::size_t Recorded() const
    {
        std::error_code error;
        const auto size = std::filesystem::file_size(recording, error);
        return error ? 0 : std::size_t(size / 4);
    }
    // Whether the last 100 ms recorded carry the tone of `hz`.
    bool Hearing(double hz) const
    {
        const std::vector<float> out = ReadRawStereo(recording);
        const std::size_t window = std::size_t(0.1 * kRate);
        return out.size() > window && ToneAmplitude(out, out.size() - window, out.size(), hz) > kToneLevel;
    }
    bool HeardWithin(double hz, double seconds)
    {
        return WaitUntil([&] { return Hearing(hz); }, seconds);
    }
    bool SilentWithin(double seconds)
    {
        return WaitUntil([&] { return !Hearing(440) && !Hearing(660); }, seconds);
    }

    TempFolder folder;
    PipeWireWorld world{folder.Path()};
    IcecastWorld station{folder.Path()};
    std::string recording = folder.File("monitor.raw");
    pid_t recorder = 0;
    std::unique_ptr<AudioEngine> engine;
};

TEST_F(EngineStation, IsHeardAndTellsItsNameAndTheSongHeard)
{
    ASSERT_TRUE(station.Start("Станция"));
    ASSERT_TRUE(station.SetSong("Исполнитель - Первая песня"));
    recorder = RecordMonitor("lirvan", recording);
    ASSERT_GT(recorder, 0);
    const auto created = std::chrono::steady_clock::now();
    const HSTREAM stream = engine->AudioStreamCreateFile(station.Url().c_str());
    EXPECT_LT(SecondsSince(created), 1.0) << "the call does not wait on the network";
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine->AudioPlay(stream));
    EXPECT_TRUE(HeardWithin(440, kHeardWithin));
    EXPECT_EQ(engine->AudioGetLength(stream), 0u);
    EXPECT_FALSE(engine->AudioSetPosition(stream, 0));

    const StationWords first{"Станция", "Исполнитель - Первая песня"};
    EXPECT_TRUE(WaitUntil([&] { return engine->AudioGetStationWords(stream) == first; }, kHeardWithin))
        << engine->AudioGetStationWords(stream).name << " / " << engine->AudioGetStationWords(stream).song;
    ASSERT_TRUE(station.SetSong("Вторая песня"));
    // The new song's sound comes after the seconds decoded ahead.
    Sleep(0.3);
    EXPECT_EQ(engine->AudioGetStationWords(stream), first) << "told before its sound is heard";
    EXPECT_TRUE(
        WaitUntil([&] { return engine->AudioGetStationWords(stream).song == "Вторая песня"; }, kHeardWithin));
    EXPECT_TRUE(Hearing(440));
    EXPECT_EQ(engine->AudioGetStationWords(0), StationWords{});
}

TEST_F(EngineStation, ComesBackByItselfWhenTheSourceReturns)
{
    const HSTREAM stream = PlayStation(440);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(HeardWithin(440, kHeardWithin));
    station.StopSource();
    Sleep(3);
    ASSERT_TRUE(station.StartSource(660));
    EXPECT_TRUE(HeardWithin(660, kHeardWithin)) << "heard again";
    EXPECT_NE(engine->AudioIsActive(stream), 0u);
}

TEST_F(EngineStation, PlaysLiveAfterAPause)
{
    const HSTREAM stream = PlayStation(440);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(HeardWithin(440, kHeardWithin));
    ASSERT_TRUE(engine->AudioPause(stream));
    EXPECT_TRUE(SilentWithin(1));
    // Meanwhile the station moves on to another sound.
    station.StopSource();
    ASSERT_TRUE(station.StartSource(660));
    Sleep(1);
    ASSERT_TRUE(engine->AudioPlay(stream));
    EXPECT_TRUE(HeardWithin(660, kHeardWithin)) << "what was decoded before the pause is not played";
    EXPECT_FALSE(Hearing(440));
}

TEST_F(EngineStation, StationsThatCannotBeHeardEndWithoutWaitingCalls)
{
    SilentServer silent;
    ASSERT_NE(silent.Port(), 0);
    for (const int port : {IcecastWorld::FreePort(), silent.Port()}) {
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/live.mp3";
        const auto created = std::chrono::steady_clock::now();
        const HSTREAM stream = engine->AudioStreamCreateFile(address.c_str());
        ASSERT_NE(stream, 0u);
        ASSERT_TRUE(engine->AudioPlay(stream));
        EXPECT_LT(SecondsSince(created), 1.0) << "the calls do not wait on the network";
        EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(stream) == 0; }, 15)) << address;
        EXPECT_LT(SecondsSince(created), port == silent.Port() ? 12.0 : 3.0) << address;
    }
    // A station never ends by itself: nothing is opened ahead to follow one.
    EXPECT_FALSE(engine->AudioPrepareNext(station.Url().c_str()));
    EXPECT_EQ(engine->AudioStreamCreateFile("http://"), 0u);
    EXPECT_EQ(engine->AudioStreamCreateFile("ftp://127.0.0.1/live.mp3"), 0u);
}

} // namespace
