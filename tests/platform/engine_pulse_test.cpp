// The engine through a real sound server: a PulseAudio daemon of the test's
// own with a null sink, its monitor recorded by parec, the tone found in the
// recording; the server killed under a playing stream (its loss said once,
// with its cause) and started again long after, started only after the first
// play, and asked what the engine holds on it. The sound comes back by itself
// each time. And, listened to from the start: a pause, a seek and a volume
// change heard where the position said, a seek back in a track mixed to its
// end, and a track prepared ahead following the last one with no silence.

#include "audio_capture.h"
#include "engine_test_env.h"
#include "mixer_volume.h"
#include "platform/engine/sdl_output_module.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/transport_advance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A PulseAudio daemon serving only this test: its runtime folder, home and
// socket in a temporary folder, one null sink; ended with the test. The
// clients of the test find it by the environment as soon as it is made, and
// it may be started again after it was killed.
class PrivatePulseAudio {
public:
    explicit PrivatePulseAudio(const TempFolder& folder)
        : m_folder(folder), m_socket(folder.File("run/native"))
    {
        std::filesystem::create_directories(folder.File("run"));
        std::filesystem::create_directories(folder.File("home"));
        setenv("XDG_RUNTIME_DIR", folder.File("run").c_str(), 1);
        setenv("HOME", folder.File("home").c_str(), 1);
        setenv("PULSE_SERVER", ("unix:" + m_socket).c_str(), 1);
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }
    ~PrivatePulseAudio() { EndProcess(m_daemon); }

    // Starts the daemon; true once it answers.
    bool Start()
    {
        // -n: no default script, so no hardware modules; root needs no flag
        // beyond a warning in per-user mode.
        m_daemon = Spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                          "--disable-shm=yes", "--log-target=stderr", "--log-level=error", "-L",
                          "module-null-sink sink_name=lirvan rate=44100 channels=2", "-L",
                          "module-native-protocol-unix auth-anonymous=1 socket=" + m_socket},
                         m_folder.File("pulseaudio.log"));
        return m_daemon > 0 && WaitUntil([] { return std::system("pactl info >/dev/null 2>&1") == 0; }, 10);
    }
    // Ends it as a crash would, without a word to its clients.
    void Kill()
    {
        kill(m_daemon, SIGKILL);
        waitpid(m_daemon, nullptr, 0);
        m_daemon = 0;
    }

private:
    const TempFolder& m_folder;
    std::string m_socket;
    pid_t m_daemon = 0;
};

// Streams on the sink that are not corked, as pactl lists them.
int PlayingSinkInputs()
{
    FILE* list = popen("LC_ALL=C pactl list sink-inputs 2>/dev/null", "r");
    if (!list) return -1;
    int playing = 0;
    char line[512];
    while (std::fgets(line, sizeof line, list))
        playing += std::string(line).find("Corked: no") != std::string::npos;
    pclose(list);
    return playing;
}

constexpr double kSecond = kBytesPerSecond;
// How long the server stays away under a playing stream, and how late it
// starts after the first play.
constexpr double kOutage = 20;
constexpr double kLateServer = 10;

// Whether the stream goes on past `from` within a few seconds of the server's
// (re)start at `started`, with no call but the position; how long it took is
// kept with the test's results as "sound_back_ms" (the retries promise about
// a second).
bool SoundComesBack(AudioEngine& engine, HSTREAM stream, std::uint64_t from,
                    std::chrono::steady_clock::time_point started)
{
    const bool back = WaitUntil([&] { return engine.AudioGetPosition(stream) > from; }, 5);
    const auto took = std::chrono::steady_clock::now() - started;
    ::testing::Test::RecordProperty("sound_back_ms",
                                    int(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    return back;
}

// The engine on a PulseAudio daemon of the test's own, and its sink recorded.
class RecordedEngine {
public:
    explicit RecordedEngine(const TempFolder& folder) : m_folder(folder), m_pulse(folder) { }
    // The engine closed while the server is still there to be let go of.
    ~RecordedEngine()
    {
        engine.reset();
        EndProcess(m_recorder);
    }

    // True once the daemon answers, its sink is recorded and the engine is up.
    bool Start() { return StartServer() && Record() && StartEngine(); }
    // The daemon, started or started again; true once it answers.
    bool StartServer() { return m_pulse.Start(); }
    // Ends the daemon as a crash would, without a word to its clients.
    void KillServer() { m_pulse.Kill(); }
    // Records the sink from now on, into Recording(); true once it records.
    bool Record()
    {
        m_recorder = RecordMonitor("lirvan", Recording());
        return m_recorder > 0;
    }
    // The engine, made and initialised (with or without a server).
    bool StartEngine()
    {
        engine = CreateSystemAudioEngine();
        return engine->AudioInit();
    }
    // A stream of the folder's file `name`, playing.
    HSTREAM Play(const std::string& name)
    {
        const HSTREAM stream = engine->AudioStreamCreateFile(m_folder.File(name).c_str());
        return engine->AudioPlay(stream) ? stream : 0;
    }
    double Seconds(HSTREAM stream) { return double(engine->AudioGetPosition(stream)) / kBytesPerSecond; }
    // As Play, once its position has passed `seconds`; 0 if it does not soon.
    HSTREAM PlayPast(const std::string& name, double seconds)
    {
        const HSTREAM stream = Play(name);
        return WaitUntil([&] { return Seconds(stream) >= seconds; }, 5) ? stream : 0;
    }
    // Once `stream` is heard to its end and the sink has played it out: the
    // engine closed, what the sink heard. (Idle, the daemon's null sink plays
    // blocks of up to 2 s it cannot take back, which a stream resumed after
    // a pause may wait behind.)
    std::vector<float> HeardToTheEndOf(HSTREAM stream)
    {
        EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(stream) == 0; }, 10));
        Sleep(0.3);
        engine.reset();
        EndProcess(m_recorder);
        m_recorder = 0;
        return ReadRawStereo(Recording());
    }
    std::string Recording() const { return m_folder.File("monitor.raw"); }

    std::unique_ptr<AudioEngine> engine;

private:
    const TempFolder& m_folder;
    PrivatePulseAudio m_pulse;
    pid_t m_recorder = 0;
};

// The first sample at or after `from` of the first 10 ms window for which
// `holds` is false; `samples.size()` if there is none.
template <typename Holds>
std::size_t WhileWindows(const std::vector<float>& samples, std::size_t from, Holds holds)
{
    constexpr std::size_t kWindow = kFixtureRate / 100;
    while (from + kWindow <= samples.size() && holds(from, from + kWindow)) from += kWindow;
    return from + kWindow <= samples.size() ? from : samples.size();
}

} // namespace

// The sound server's tests, each starting the server, the recording and the
// engine as it needs them.
class EnginePulse : public ::testing::Test {
protected:
    TempFolder folder;
    RecordedEngine pulse{folder};
};

TEST_F(EnginePulse, ToneReachesThePulseAudioSink)
{
    ASSERT_TRUE(pulse.Start()) << "pulseaudio did not start";
    WriteToneWav(folder.File("tone.wav"), 1.0, 660, 0.5);
    AudioEngine& engine = *pulse.engine;
    const HSTREAM stream = engine.AudioStreamCreateFile(folder.File("tone.wav").c_str());
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine.AudioPlay(stream));
    EXPECT_TRUE(WaitUntil([&] { return engine.AudioIsActive(stream) == 0; }, 5));
    EXPECT_EQ(engine.AudioGetPosition(stream), kBytesPerSecond);
    std::stringstream maps;
    maps << std::ifstream("/proc/self/maps").rdbuf();
    EXPECT_EQ(maps.str().find(kSdlOutputModule), std::string::npos) << "SDL loaded where the server answers";

    const std::vector<float> out = pulse.HeardToTheEndOf(stream);
    const Span heard = Audible(out);
    ASSERT_GT(heard.Size(), kFixtureRate / 2u) << "the tone is in the recording";
    const ToneWindows tone = CountToneWindows(out, heard, 660, 0.5);
    EXPECT_GE(tone.windows, 18u) << "about a second heard";
    EXPECT_GE(tone.atLevel, tone.windows * 2 / 3);
}

TEST_F(EnginePulse, ToneGoesOnFromWhereItStoppedWhenTheServerComesBackLongAfter)
{
    ASSERT_TRUE(pulse.StartServer()) << "pulseaudio did not start";
    WriteToneWav(folder.File("tone.wav"), 4.0, 660, 0.5);
    ASSERT_TRUE(pulse.StartEngine());
    AudioEngine& engine = *pulse.engine;
    const HSTREAM stream = engine.AudioStreamCreateFile(folder.File("tone.wav").c_str());
    ASSERT_TRUE(engine.AudioPlay(stream));
    ASSERT_TRUE(WaitUntil([&] { return engine.AudioGetPosition(stream) >= kBytesPerSecond; }, 5));

    ::testing::internal::CaptureStderr();
    pulse.KillServer();
    Sleep(0.2); // the output notices
    const std::uint64_t stopped = engine.AudioGetPosition(stream);
    // Well past the first seconds of quick retries.
    Sleep(kOutage);
    EXPECT_LT(engine.AudioGetPosition(stream) - stopped, kSecond / 10) << "no server, no progress";
    EXPECT_NE(engine.AudioIsActive(stream), 0u);
    // The loss is said first, with the client library's word for it; then
    // each try's failure, once however often it is tried.
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string broke = "lirvan1: the connection to the sound server broke: ";
    EXPECT_EQ(said.rfind(broke, 0), 0u) << said;
    EXPECT_GT(said.find('\n'), broke.size()) << "a cause: " << said;
    std::istringstream lines(said);
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), line), 0) << "said again: " << line;
        seen.push_back(line);
    }

    ASSERT_TRUE(pulse.StartServer()) << "pulseaudio did not start again";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(pulse.Record());
    EXPECT_TRUE(SoundComesBack(engine, stream, stopped, started));
    // Heard to its end.
    const std::vector<float> out = pulse.HeardToTheEndOf(stream);

    // What was left after the stop is heard; the recorder may start up to a
    // retry's second late.
    const double left = (4 * kSecond - double(stopped)) / kSecond;
    const Span heard = Audible(out);
    EXPECT_LT(double(heard.Size()) / kFixtureRate, left + 0.2);
    EXPECT_GT(double(heard.Size()) / kFixtureRate, left - 1.2);
}

TEST_F(EnginePulse, PlayWithNoServerIsHeardWhenTheServerStartsWithNoNewPlay)
{
    WriteToneWav(folder.File("tone.wav"), 1.0, 660, 0.5);
    ASSERT_TRUE(pulse.StartEngine());
    AudioEngine& engine = *pulse.engine;
    const HSTREAM stream = engine.AudioStreamCreateFile(folder.File("tone.wav").c_str());
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(engine.AudioPlay(stream));
    Sleep(kLateServer);
    EXPECT_EQ(engine.AudioGetPosition(stream), 0u);

    ASSERT_TRUE(pulse.StartServer()) << "pulseaudio did not start";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(pulse.Record());
    EXPECT_TRUE(SoundComesBack(engine, stream, 0, started));
    EXPECT_TRUE(WaitUntil([&] { return engine.AudioIsActive(stream) == 0; }, 5));
    EXPECT_GT(Audible(pulse.HeardToTheEndOf(stream)).Size(), kFixtureRate * 9 / 10);
}

// The desktop's mixer (pactl here) sets the player's stream's volume: the
// player's volume follows it and never sets it back, also when the daemon
// crashed and its stream is opened anew.
TEST_F(EnginePulse, TheMixersVolumeIsThePlayersAndStays)
{
    ASSERT_TRUE(pulse.StartServer()) << "pulseaudio did not start";
    WriteToneWav(folder.File("first.wav"), 12.0, 440, 0.5);
    WriteToneWav(folder.File("second.wav"), 6.0, 660, 0.5);
    ExpectTheMixersVolumeFollowedAndKept(folder.File("first.wav"), folder.File("second.wav"), [&] {
        pulse.KillServer();
        EXPECT_TRUE(pulse.StartServer()) << "pulseaudio did not start again";
    });
}

TEST_F(EnginePulse, PauseAndStopLeaveNoPlayingStreamOnTheSink)
{
    ASSERT_TRUE(pulse.StartServer()) << "pulseaudio did not start";
    WriteToneWav(folder.File("tone.wav"), 20.0, 660, 0.5);
    ASSERT_TRUE(pulse.StartEngine());
    AudioEngine& engine = *pulse.engine;
    const HSTREAM stream = engine.AudioStreamCreateFile(folder.File("tone.wav").c_str());
    // The sink may keep a paused output a few seconds, for a quick resume.
    constexpr double kLetGo = 6;

    ASSERT_TRUE(engine.AudioPlay(stream));
    EXPECT_TRUE(WaitUntil([] { return PlayingSinkInputs() == 1; }, 5));
    ASSERT_TRUE(engine.AudioPause(stream));
    EXPECT_TRUE(WaitUntil([] { return PlayingSinkInputs() == 0; }, kLetGo)) << "after pause";

    ASSERT_TRUE(engine.AudioPlay(stream));
    EXPECT_TRUE(WaitUntil([] { return PlayingSinkInputs() == 1; }, 5));
    ASSERT_TRUE(engine.AudioStop(stream));
    EXPECT_TRUE(WaitUntil([] { return PlayingSinkInputs() == 0; }, kLetGo)) << "after stop";
}

TEST_F(EnginePulse, AStoppedTracksQueuedSoundIsNotHeardWhenTheNextOneStarts)
{
    ASSERT_TRUE(pulse.Start()) << "pulseaudio did not start";
    WriteToneWav(folder.File("first.wav"), 5.0, 660, 0.5);
    WriteToneWav(folder.File("next.wav"), 1.0, 440, 0.5);
    AudioEngine& engine = *pulse.engine;
    const HSTREAM first = pulse.Play("first.wav");
    ASSERT_TRUE(WaitUntil([&] { return engine.AudioGetPosition(first) >= kBytesPerSecond; }, 5));
    ASSERT_TRUE(engine.AudioStop(first));
    ASSERT_TRUE(engine.AudioStreamFree(first));
    Sleep(0.5); // long enough to hear a gap, too short for the output to be let go
    const HSTREAM next = pulse.Play("next.wav");
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(WaitUntil([&] { return engine.AudioIsActive(next) == 0; }, 5));

    // In 20 ms windows: the first where the next track sounds, and the 100 ms
    // before it, hold nothing of the stopped one.
    const std::vector<float> out = pulse.HeardToTheEndOf(next);
    constexpr std::size_t kWindow = kFixtureRate / 50;
    std::size_t start = kWindow * 5;
    while (start + kWindow <= out.size() && ToneAmplitude(out, start, start + kWindow, 440) < 0.25)
        start += kWindow;
    ASSERT_LT(start + kWindow, out.size()) << "the next track is in the recording";
    EXPECT_LT(ToneAmplitude(out, start - kWindow * 5, start + kWindow, 660), 0.05);
}

// The sound server's tests that listen to its sink from the start.
class EnginePulseHeard : public EnginePulse {
protected:
    void SetUp() override { ASSERT_TRUE(pulse.Start()) << "pulseaudio did not start"; }
};

using Places = std::vector<double>;
bool IsHeard(double place) { return place >= 0; }

// The place heard last before `at`, back to `from`; -1 when there is none.
double LastHeardBefore(Places::const_iterator from, Places::const_iterator at)
{
    const auto last = std::find_if(std::make_reverse_iterator(at), std::make_reverse_iterator(from), IsHeard);
    return last.base() == from ? -1 : *last;
}

// A pause is silent at the place the position tells, and the play after it
// goes on from there: heard before the pause is what the position said, and
// all of it is heard once. (At a cork PulseAudio takes back what its sink has
// not played by its own reckoning, which may be a few milliseconds short: so
// much is heard twice.)
TEST_F(EnginePulseHeard, PauseIsSilentWhereThePositionSaysAndPlayGoesOnFromThere)
{
    ASSERT_TRUE(WritePlaceTrack(folder.File("place.wav"), 3.0));
    const HSTREAM stream = pulse.PlayPast("place.wav", 1);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(pulse.engine->AudioPause(stream));
    const double paused = pulse.Seconds(stream);
    Sleep(1.0);
    EXPECT_EQ(pulse.Seconds(stream), paused) << "held while paused";
    ASSERT_TRUE(pulse.engine->AudioPlay(stream));
    pulse.HeardToTheEndOf(stream);

    const Places places = PlacesHeard(pulse.Recording(), 3.0);
    const auto begin = std::find_if(places.begin(), places.end(), IsHeard);
    const auto silent = std::find(begin, places.end(), -1.0);
    const auto resumed = std::find_if(silent, places.end(), IsHeard);
    ASSERT_NE(resumed, places.end()) << "heard again";
    EXPECT_NEAR(LastHeardBefore(begin, silent), paused, 0.03) << "heard before the pause";
    constexpr double kRetaken = 0.015;
    EXPECT_NEAR(*resumed, LastHeardBefore(begin, silent), kRetaken) << "resumed where it was";
    const double heard =
        double((silent - begin) + std::count_if(resumed, places.end(), IsHeard)) / kFixtureRate;
    EXPECT_NEAR(heard, LastHeardBefore(begin, places.end()) - *begin, kRetaken) << "all of it, once";
}

// A seek drops what the server had queued: what was heard of the old place
// ends where the position said, and nothing of it comes after the new one.
TEST_F(EnginePulseHeard, ASeekLeavesNothingOfTheOldPlaceToBeHeard)
{
    ASSERT_TRUE(WritePlaceTrack(folder.File("place.wav"), 3.0));
    const HSTREAM stream = pulse.PlayPast("place.wav", 0.5);
    ASSERT_NE(stream, 0u);
    const double seekAt = pulse.Seconds(stream);
    ASSERT_TRUE(pulse.engine->AudioSetPosition(stream, 2 * kBytesPerSecond));
    pulse.HeardToTheEndOf(stream);

    const Places places = PlacesHeard(pulse.Recording(), 3.0);
    const auto old = [](double p) { return IsHeard(p) && p < 1.99; };
    const auto next = std::find_if(places.begin(), places.end(), [](double p) { return p >= 1.99; });
    ASSERT_NE(next, places.end()) << "the new place is in the recording";
    EXPECT_NEAR(LastHeardBefore(places.begin(), next), seekAt, 0.03) << "heard of the old place";
    EXPECT_EQ(std::count_if(next, places.end(), old), 0) << "the old place after the new";
}

// A track shorter than the server's queue is mixed to its end at once; a
// seek back while its last frames are still to be heard plays on from there
// to its end, rather than ending the track.
TEST_F(EnginePulseHeard, ASeekBackWhileTheLastFramesAreQueuedPlaysOnFromThere)
{
    ASSERT_TRUE(WritePlaceTrack(folder.File("place.wav"), 1.0));
    const HSTREAM stream = pulse.PlayPast("place.wav", 0.6);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(pulse.engine->AudioSetPosition(stream, kBytesPerSecond / 10));
    EXPECT_NE(pulse.engine->AudioIsActive(stream), 0u);
    pulse.HeardToTheEndOf(stream);

    const Places places = PlacesHeard(pulse.Recording(), 1.0);
    double furthest = -1;
    const auto back = std::find_if(places.begin(), places.end(), [&](double p) {
        furthest = std::max(furthest, p);
        return IsHeard(p) && p < furthest - 0.1;
    });
    ASSERT_NE(back, places.end()) << "heard again from an earlier place";
    EXPECT_NEAR(*back, 0.1, 0.015);
    EXPECT_NEAR(LastHeardBefore(back, places.end()), 1.0, 0.01) << "on to the end";
}

// The volume is the stream's own at the server: half is heard as half, from
// where the position was when it was set, not after the queue. The daemon
// applies it at its next render of the null sink, which a loaded machine may
// hold back for a block or two; a change made in the player's mix would be
// heard the whole queue (1.3 s) late.
TEST_F(EnginePulseHeard, AVolumeChangeIsHeardAtOnceAndAtItsLevel)
{
    ASSERT_TRUE(WritePlaceTrack(folder.File("place.wav"), 2.0));
    const HSTREAM stream = pulse.PlayPast("place.wav", 1);
    ASSERT_NE(stream, 0u);
    ASSERT_TRUE(pulse.engine->AudioSetVolume(50));
    const double setAt = pulse.Seconds(stream);
    pulse.HeardToTheEndOf(stream);

    const Places full = PlacesHeard(pulse.Recording(), 2.0), half = PlacesHeard(pulse.Recording(), 2.0, 0.5);
    const auto halved = std::find_if(half.begin(), half.end(), IsHeard);
    ASSERT_NE(halved, half.end()) << "heard at half";
    const auto at = full.begin() + (halved - half.begin());
    EXPECT_NEAR(LastHeardBefore(full.begin(), at), setAt, 0.15) << "heard at full volume";
    EXPECT_EQ(std::count_if(at, full.end(), IsHeard), 0) << "at full volume after the change";
    EXPECT_NEAR(LastHeardBefore(halved, half.end()), 2.0, 0.01) << "the rest at half";
}

// Two tracks through the server, with the transport's calls at the advance:
// the next one opened ahead follows the last frame of the first, no silence
// between. The first is longer than the server's queue: the next is prepared
// while it plays, as the next track of a list is.
TEST_F(EnginePulseHeard, ATrackPreparedAheadFollowsTheLastOneWithNoSilence)
{
    WriteToneWav(folder.File("first.wav"), 2.0, 440, 0.5);
    WriteToneWav(folder.File("next.wav"), 1.0, 660, 0.5);
    AudioEngine& engine = *pulse.engine;
    const HSTREAM first = pulse.Play("first.wav");
    ASSERT_TRUE(engine.AudioPrepareNext(folder.File("next.wav").c_str()));
    ASSERT_TRUE(WaitUntil([&] { return engine.AudioIsActive(first) == 0; }, 5));
    const HSTREAM next = AdvanceAsTheTransport(engine, first, {folder.File("next.wav")});
    ASSERT_NE(next, 0u);
    const std::vector<float> out = pulse.HeardToTheEndOf(next);

    // In 1 ms windows, every one carries a tone.
    const Span heard = Audible(out);
    constexpr std::size_t kWindow = kFixtureRate / 1000;
    std::size_t silent = 0;
    for (std::size_t at = heard.begin; at + kWindow <= heard.end; at += kWindow)
        silent += CountAudible({out.begin() + long(at), out.begin() + long(at + kWindow)}) == 0;
    EXPECT_EQ(silent, 0u);
    // The first tone ends within a 10 ms window, and the next is whole after it.
    const std::size_t joint = WhileWindows(
        out, heard.begin, [&](std::size_t b, std::size_t e) { return ToneAmplitude(out, b, e, 440) > 0.25; });
    EXPECT_NEAR(double(heard.end - joint) / kFixtureRate, 1.0, 0.011);
}
