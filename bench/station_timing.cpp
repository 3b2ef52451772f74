// Not a benchmark: what a listener waits for and what a station costs, on an
// Icecast 2 of its own on the loopback (tests/support/icecast_world.h) heard
// through a PipeWire session of its own whose null sink's monitor is
// recorded (bench/station_timing.sh runs it):
//
//     station_timing [RUNS]     (default 5)
//
// - first sound: from creating a station's stream (and playing it) to its
//   first sound in the recording, RUNS times, against `ffplay -nodisp` on
//   the same address, and from starting `lirvan1 URL` (its window
//   offscreen) to its first sound; medians;
// - the source gone for 3 s: from its return (the mount listed again) to its
//   new tone in the recording; and from play after a pause of 2 s (in which
//   the station moved on to another tone) to that tone;
// - the engine's CPU (this process's, which holds nothing else that runs)
//   over 10 s of playing the station, and of playing the same MP3 as a file.

#include "platform/engine/loaded_engine.h"
#include "tests/support/child_process.h"
#include "tests/support/icecast_world.h"
#include "tests/support/pipewire_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr double kRate = 44100;
constexpr std::size_t kWindow = 2205; // 50 ms

std::string g_recording;

std::vector<float> Recording()
{
    std::ifstream in(g_recording, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> mono;
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        short left, right;
        std::memcpy(&left, &bytes[i], 2);
        std::memcpy(&right, &bytes[i + 2], 2);
        mono.push_back((left + right) / 65536.0f);
    }
    return mono;
}

std::size_t Recorded()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(g_recording, error);
    return error ? 0 : std::size_t(size / 4);
}

// The amplitude of the tone of `hz` in the window from `begin` (Goertzel).
double Tone(const std::vector<float>& samples, std::size_t begin, double hz)
{
    const double w = 2 * M_PI * hz / kRate;
    double s1 = 0, s2 = 0;
    for (std::size_t i = begin; i < begin + kWindow; ++i) {
        const double s = samples[i] + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2)) / kWindow;
}

// Seconds from recorded frame `from` to the first 50 ms carrying the tone;
// -1 when it has not come within `seconds`.
double SecondsToTone(std::size_t from, double hz, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<float> samples = Recording();
        for (std::size_t at = from; at + kWindow <= samples.size(); at += kWindow / 10)
            if (Tone(samples, at, hz) > 0.05) return double(at - from) / kRate;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

double ProcessCpu()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// CPU seconds per second of playing `path` for 10 s, after its first 2 s.
double CpuPlaying(AudioEngine& engine, const std::string& path)
{
    const HSTREAM stream = engine.AudioStreamCreateFile(path.c_str());
    engine.AudioPlay(stream);
    Sleep(2);
    const double before = ProcessCpu();
    Sleep(10);
    const double used = ProcessCpu() - before;
    engine.AudioStreamFree(stream);
    return used / 10;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    char folderName[] = "/tmp/lirvan-station-XXXXXX";
    const std::string folder = mkdtemp(folderName);
    g_recording = folder + "/monitor.raw";
    PipeWireWorld world(folder);
    IcecastWorld station(folder);
    if (!world.Start() || !station.Start("Станция", IcecastWorld::Tone(440))) {
        std::fprintf(stderr, "the sound server or the station did not start\n");
        return 1;
    }
    const pid_t recorder = RecordMonitor("lirvan", g_recording);
    std::unique_ptr<AudioEngine> engine = CreateLoadedEngine();
    engine->AudioInit();
    const std::string url = station.Url();

    std::vector<double> ours, ffplay, launches;
    for (int i = 0; i < runs; ++i) {
        const std::size_t from = Recorded();
        const HSTREAM stream = engine->AudioStreamCreateFile(url.c_str());
        engine->AudioPlay(stream);
        ours.push_back(SecondsToTone(from, 440, 10));
        engine->AudioStreamFree(stream);
        Sleep(1);
        const std::size_t ffplayFrom = Recorded();
        const pid_t player = Spawn({"ffplay", "-nodisp", "-loglevel", "quiet", url}, folder + "/ffplay.log");
        ffplay.push_back(SecondsToTone(ffplayFrom, 440, 10));
        EndProcess(player);
        Sleep(1);
        const std::size_t launchFrom = Recorded();
        const pid_t launched = Spawn({"env", "QT_QPA_PLATFORM=offscreen", "HOME=" + folder,
                                      "XDG_DATA_HOME=" + folder + "/data", LIRVAN_PLAYER, url},
                                     folder + "/lirvan1.log");
        launches.push_back(SecondsToTone(launchFrom, 440, 10));
        EndProcess(launched);
        Sleep(1);
    }
    std::printf("first sound (s, median of %d): engine %.3f, lirvan1 URL %.3f, ffplay %.3f\n", runs,
                Median(ours), Median(launches), Median(ffplay));

    const HSTREAM stream = engine->AudioStreamCreateFile(url.c_str());
    engine->AudioPlay(stream);
    Sleep(3);
    station.StopSource();
    Sleep(3);
    station.StartSource(IcecastWorld::Tone(660));
    std::printf("heard again after the source's return: %.3f s\n", SecondsToTone(Recorded(), 660, 15));
    Sleep(2);
    engine->AudioPause(stream);
    station.StopSource();
    station.StartSource(IcecastWorld::Tone(440));
    Sleep(2);
    const std::size_t resumed = Recorded();
    engine->AudioPlay(stream);
    std::printf("heard live after a pause of 2 s: %.3f s\n", SecondsToTone(resumed, 440, 15));
    engine->AudioStreamFree(stream);

    const std::string file = folder + "/station.mp3";
    std::system(("ffmpeg -loglevel quiet -f lavfi -i sine=frequency=660:sample_rate=44100 -t 20 -ac 2 "
                 "-c:a libmp3lame -b:a 128k " +
                 file)
                    .c_str());
    const double stationCpu = CpuPlaying(*engine, url);
    const double fileCpu = CpuPlaying(*engine, file);
    std::printf("engine CPU while playing (s per s): station %.4f, the same MP3 as a file %.4f\n", stationCpu,
                fileCpu);
    engine.reset();
    EndProcess(recorder);
    station.Stop();
    world.Stop();
    std::filesystem::remove_all(folder);
    return 0;
}
