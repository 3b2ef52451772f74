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

#include <algorithm>
#include <iterator>
#include <chrono>
#include <cmath>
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

// The tone of each 100 ms that is wholly loud (every 10 ms of it peaks).
std::vector<double> LoudTones(const std::vector<float>& out)
{
    const std::size_t window = std::size_t(0.1 * kRate), piece = window / 10;
    const auto peaks = [&](std::size_t at) {
        return std::any_of(out.begin() + at, out.begin() + at + piece,
                           [](float s) { return std::fabs(s) > 0.08f; });
    };
    std::vector<double> tones;
    for (std::size_t at = 0; at + window <= out.size(); at += window) {
        bool loud = true;
        for (std::size_t p = at; p < at + window; p += piece) loud = loud && peaks(p);
        if (loud) tones.push_back(ToneHz(out, at, at + window));
    }
    return tones;
}

// Tones of a station rising `rise` Hz a second never fall back, one loud
// window to the next: no moment is heard twice. Each is taken as the median
// of it and its neighbours: a window that a sound server's missed cycle
// breaks reads as another tone, whereas a moment heard again moves every
// window after it. (A leap forward, sound left out, may be a recorder's
// missed second on a busy machine, and is no fault of a station's.)
void ExpectNeverFallingBack(const std::vector<double>& tones, double rise)
{
    std::vector<double> steady;
    for (std::size_t i = 1; i + 1 < tones.size(); ++i) {
        double three[] = {tones[i - 1], tones[i], tones[i + 1]};
        std::sort(std::begin(three), std::end(three));
        steady.push_back(three[1]);
    }
    for (std::size_t i = 1; i < steady.size(); ++i)
        ASSERT_GT(steady[i] - steady[i - 1], -0.1 * rise) << "heard again, at " << i;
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
    HSTREAM PlayStation(const std::string& sound = IcecastWorld::Tone(440))
    {
        if (!station.Start("Станция", sound)) return 0;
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
    const HSTREAM stream = PlayStation();
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(HeardWithin(440, kHeardWithin));
    station.StopSource();
    Sleep(3);
    ASSERT_TRUE(station.StartSource(IcecastWorld::Tone(660)));
    EXPECT_TRUE(HeardWithin(660, kHeardWithin)) << "heard again";
    EXPECT_NE(engine->AudioIsActive(stream), 0u);
}

// The station's tone rises 40 Hz a second, so that a moment heard twice
// shows as a tone that falls.
TEST_F(EngineStation, ADroppedConnectionGoesOnWithNothingHeardTwice)
{
    constexpr double kRise = 40;
    const HSTREAM stream = PlayStation(IcecastWorld::Rising(300, kRise));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(
        WaitUntil([&] { return engine->AudioGetPosition(stream) > 4 * kBytesPerSecond; }, kHeardWithin));
    ASSERT_TRUE(station.DropListeners());
    Sleep(6);
    EXPECT_NE(engine->AudioIsActive(stream), 0u);
    engine->AudioStop(stream);
    Sleep(0.3);
    EndProcess(recorder);
    recorder = 0;

    const std::vector<double> tones = LoudTones(ReadRawStereo(recording));
    ASSERT_GT(tones.size(), 80u) << "heard for most of the 10 s";
    ExpectNeverFallingBack(tones, kRise);
}

// The station stalls for longer than what was decoded ahead: the stream runs
// dry, and is silent until the sound comes again, nothing of it twice.
TEST_F(EngineStation, RunningDryIsSilentWithNothingHeardTwice)
{
    constexpr double kRise = 40;
    const HSTREAM stream = PlayStation(IcecastWorld::Rising(300, kRise));
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(
        WaitUntil([&] { return engine->AudioGetPosition(stream) > 1 * kBytesPerSecond; }, kHeardWithin));
    station.HoldSource();
    // Icecast's burst put about 4 s ahead; the stall outlasts it, but not
    // the 10 s after which a silent connection is taken as dropped.
    Sleep(7.5);
    station.ReleaseSource();
    Sleep(3);
    EXPECT_NE(engine->AudioIsActive(stream), 0u);
    engine->AudioStop(stream);
    Sleep(0.3);
    EndProcess(recorder);
    recorder = 0;

    const std::vector<float> out = ReadRawStereo(recording);
    const Span heard = Audible(out);
    ASSERT_GT(heard.Size(), 0u);
    std::size_t longestSilence = 0, silence = 0;
    for (std::size_t i = heard.begin; i < heard.end; ++i) {
        silence = std::fabs(out[i]) < 0.01f ? silence + 1 : 0;
        longestSilence = std::max(longestSilence, silence);
    }
    EXPECT_GT(double(longestSilence) / kRate, 1.0) << "ran dry, silently";
    ExpectNeverFallingBack(LoudTones(out), kRise);
}

TEST_F(EngineStation, PlaysLiveAfterAPause)
{
    const HSTREAM stream = PlayStation();
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(HeardWithin(440, kHeardWithin));
    ASSERT_TRUE(engine->AudioPause(stream));
    EXPECT_TRUE(SilentWithin(1));
    // Meanwhile the station moves on to another sound.
    station.StopSource();
    ASSERT_TRUE(station.StartSource(IcecastWorld::Tone(660)));
    Sleep(1);
    const std::size_t played = Recorded();
    ASSERT_TRUE(engine->AudioPlay(stream));
    EXPECT_TRUE(HeardWithin(660, kHeardWithin));
    // Nothing decoded or queued before the pause is heard after it.
    const std::vector<float> out = ReadRawStereo(recording);
    const std::size_t window = std::size_t(0.05 * kRate);
    for (std::size_t at = played + window; at + window <= out.size(); at += window)
        ASSERT_LT(ToneAmplitude(out, at, at + window, 440), kToneLevel)
            << "the old sound, at " << at - played;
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
