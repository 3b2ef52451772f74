// The engine on a desktop's PipeWire: pipewire, wireplumber and
// pipewire-pulse of the test's own, found as a desktop finds them (no SDL
// driver, no server address), a null sink's monitor recorded by parec.
//
// Most tracks here tell their own place (WritePlaceTrack). The length of the
// recording at the moment of a call says where in it the call fell; parec
// hands its data over in pieces of its 20 ms latency, so that length may be up
// to one piece behind.

#include "audio_capture.h"
#include "engine_test_env.h"
#include "mixer_volume.h"
#include "tests/support/audio_fixtures.h"
#include "tests/support/child_process.h"
#include "tests/support/fake_platform.h"
#include "tests/support/pipewire_world.h"
#include "tests/support/transport_advance.h"

#include "playlists/album_tracks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

namespace {

constexpr double kRate = kFixtureRate;
// How soon pause, seek and stop are heard: within one cycle of the graph at
// the latency the player asks of PipeWire (2048 frames, 43 ms at 48 kHz).
constexpr double kHeardWithin = 0.050;
// How far the position may be from the sound.
constexpr double kPrompt = 0.030;
// How far behind the recording's length may be (one piece of parec's).
constexpr double kRecorderLag = 0.025;

// Frames recorded so far.
std::size_t Recorded(const std::string& recording)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(recording, error);
    return error ? 0 : std::size_t(size / 4);
}

std::size_t Frames(double seconds) { return std::size_t(seconds * kRate); }

// Two tracks heard one after the other in a recording of place tracks: how
// long all that was heard lasts, and the frames between the first's last
// moment past `lateInFirst` and the second's first (`ofSecond`); no gap when
// the second was not heard after the first.
struct Join {
    double heardSeconds = 0;
    std::optional<std::size_t> gap;
};
Join JoinOf(const std::vector<double>& places, double lateInFirst,
            const std::function<bool(double)>& ofSecond)
{
    const auto heard = [](double p) { return p >= 0; };
    const auto begin = std::find_if(places.begin(), places.end(), heard);
    const auto end = std::find_if(places.rbegin(), places.rend(), heard).base();
    if (begin >= end) return {};
    Join join{double(end - begin) / kRate, std::nullopt};
    const auto late = [&](double p) { return p > lateInFirst; };
    const auto endOfFirst = std::find_if(begin, end, late);
    const auto second = std::find_if(endOfFirst, end, ofSecond);
    if (second == end) return join;
    const auto lastOfFirst =
        std::find_if(std::make_reverse_iterator(second), std::make_reverse_iterator(endOfFirst), late);
    join.gap = std::size_t(second - lastOfFirst.base());
    return join;
}

// A recorded tone's level: the median of its 50 ms windows' amplitude at
// `hz`, the first and last (its edges) left out.
double MedianLevel(const std::vector<float>& samples, double hz)
{
    const Span span = Audible(samples);
    const std::size_t window = Frames(0.05);
    std::vector<double> levels;
    for (std::size_t at = span.begin + window; at + 2 * window <= span.end; at += window)
        levels.push_back(ToneAmplitude(samples, at, at + window, hz));
    if (levels.empty()) return 0;
    std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
    return levels[levels.size() / 2];
}

double Db(double ratio) { return 20 * std::log10(ratio); }

// An Ogg Opus file's bytes with the output gain of its header set to `q78`
// (1/256 dB), the checksum of the header's page made again.
std::string WithOpusHeaderGain(std::string ogg, std::int16_t q78)
{
    const std::size_t head = ogg.find("OpusHead");
    if (!ogg.starts_with("OggS") || head == std::string::npos || ogg.size() < 27) return {};
    ogg[head + 16] = char(q78 & 0xFF);
    ogg[head + 17] = char((q78 >> 8) & 0xFF);
    // The page: 27 bytes of header, its segment table, and the segments.
    const std::size_t segments = static_cast<unsigned char>(ogg[26]);
    std::size_t size = 27 + segments;
    for (std::size_t i = 0; i < segments; ++i) size += static_cast<unsigned char>(ogg[27 + i]);
    ogg.replace(22, 4, 4, '\0');
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= std::uint32_t(static_cast<unsigned char>(ogg[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[22 + i] = char(crc >> (8 * i));
    return ogg;
}

class EnginePipeWire : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(world.Start()) << "PipeWire did not start"; }
    void TearDown() override
    {
        engine.reset();
        EndProcess(recorder);
    }

    // Starts the engine and a stream of the file (in the folder) playing.
    HSTREAM Play(const std::string& name)
    {
        engine = CreateSystemAudioEngine();
        engine->AudioInit();
        const HSTREAM stream = engine->AudioStreamCreateFile(folder.File(name).c_str());
        if (stream != 0) engine->AudioPlay(stream);
        return stream;
    }
    bool Record(const std::string& sink = "lirvan")
    {
        recorder = RecordMonitor(sink, recording);
        return recorder > 0;
    }
    // Ends the recording, the server's own buffer drained into it first.
    void EndRecording()
    {
        Sleep(0.3);
        EndProcess(recorder);
        recorder = 0;
    }
    bool PlacedAt(double seconds, HSTREAM stream)
    {
        return WaitUntil([&] { return engine->AudioGetPosition(stream) >= seconds * kBytesPerSecond; }, 5);
    }

    // A 1.5 s tone of 660 Hz at half of full scale, encoded into the file
    // `name` (in the folder) by ffmpeg with `arguments`.
    bool EncodeTone(const std::string& name, const std::string& arguments)
    {
        WriteToneWav(folder.File("tone.wav"), 1.5, 660, 0.5);
        return EncodeWith("-i '" + folder.File("tone.wav") + "' " + arguments + " '" + folder.File(name) +
                          "'");
    }
    // The samples recorded while the file (in the folder) played to its end,
    // as the transport loads it: at the gain its tags give in album mode.
    std::vector<float> HeardAsLoaded(const std::string& name)
    {
        recording = folder.File(name + ".raw");
        if (!Record()) return {};
        const TrackFile file = TrackFileOf(folder.File(name), ReplayGainMode::kAlbum);
        engine = CreateSystemAudioEngine();
        engine->AudioInit();
        const HSTREAM stream = engine->AudioStreamCreateFile(file.path.c_str(), 0, 0, file.gain);
        if (stream == 0) return {};
        engine->AudioPlay(stream);
        WaitUntil([&] { return engine->AudioIsActive(stream) == 0; }, 5);
        EndRecording();
        return ReadRawStereo(recording);
    }

    // The recording started and a 10 s place track played past its first
    // second; 0 when any of it failed.
    HSTREAM RecordPlaceTrack()
    {
        if (!Record() || !WritePlaceTrack(folder.File("place.wav"), 10)) return 0;
        const HSTREAM stream = Play("place.wav");
        return stream != 0 && PlacedAt(1, stream) ? stream : 0;
    }

    TempFolder folder;
    PipeWireWorld world{folder.Path()};
    std::string recording = folder.File("monitor.raw");
    pid_t recorder = 0;
    std::unique_ptr<AudioEngine> engine;
};

TEST_F(EnginePipeWire, ToneIsHeard)
{
    ASSERT_TRUE(Record());
    WriteToneWav(folder.File("tone.wav"), 1.0, 660, 0.5);
    const HSTREAM stream = Play("tone.wav");
    ASSERT_NE(stream, 0u);
    EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(stream) == 0; }, 5))
        << "ended; at " << engine->AudioGetPosition(stream) << " of " << engine->AudioGetLength(stream);
    EndRecording();

    const std::vector<float> out = ReadRawStereo(recording);
    const Span heard = Audible(out);
    EXPECT_NEAR(double(heard.Size()) / kRate, 1.0, 0.05);
    const ToneWindows tone = CountToneWindows(out, heard, 660, 0.5);
    EXPECT_GE(tone.atLevel, tone.windows * 2 / 3)
        << "at its level in " << tone.atLevel << " of " << tone.windows;
}

TEST_F(EnginePipeWire, PauseIsSilentAtOnceAndResumesWhereItStopped)
{
    const HSTREAM stream = RecordPlaceTrack();
    ASSERT_NE(stream, 0u);
    const std::size_t paused = Recorded(recording);
    ASSERT_TRUE(engine->AudioPause(stream));
    Sleep(0.5);
    ASSERT_TRUE(engine->AudioPlay(stream));
    Sleep(0.5);
    engine->AudioStop(stream);
    EndRecording();

    const std::vector<double> places = PlacesHeard(recording, 10);
    std::size_t silent = paused - Frames(kRecorderLag);
    while (silent < places.size() && places[silent] != -1) ++silent;
    ASSERT_LT(silent, places.size());
    EXPECT_LT(double(silent) - double(paused), kRate * (kHeardWithin + kRecorderLag))
        << "silent within 50 ms";
    std::size_t resumed = silent;
    while (resumed < places.size() && places[resumed] < 0) ++resumed;
    ASSERT_LT(resumed, places.size()) << "heard again";
    std::size_t before = silent - 1;
    while (before > 0 && places[before] < 0) --before;
    // A frame or two of the edges is smoothed by the server's resampling.
    EXPECT_NEAR(places[resumed], places[before], 0.002) << "resumed where it was";
}

TEST_F(EnginePipeWire, SeekAndStopLeaveNoStaleSound)
{
    const HSTREAM stream = RecordPlaceTrack();
    ASSERT_NE(stream, 0u);
    const std::size_t sought = Recorded(recording);
    ASSERT_TRUE(engine->AudioSetPosition(stream, 6 * kBytesPerSecond));
    Sleep(0.5);
    const std::size_t stopped = Recorded(recording);
    ASSERT_TRUE(engine->AudioStop(stream));
    Sleep(0.2);
    EndRecording();

    const std::vector<double> places = PlacesHeard(recording, 10);
    ASSERT_GT(places.size(), stopped);
    const std::size_t prompt = Frames(kHeardWithin + kRecorderLag);
    for (std::size_t i = sought + prompt; i < stopped; ++i)
        ASSERT_FALSE(places[i] >= 0 && places[i] < 5.9) << "the old place heard 50 ms after the seek";
    EXPECT_TRUE(
        std::any_of(places.begin() + sought, places.begin() + stopped, [](double p) { return p >= 6; }));
    for (std::size_t i = stopped + prompt; i < places.size(); ++i)
        ASSERT_EQ(places[i], -1) << "heard 50 ms after the stop";
}

// Over eight seconds, so that the play head is also told between the
// server's answers once they come only every 5 s.
TEST_F(EnginePipeWire, PositionIsWhatIsHeard)
{
    const HSTREAM stream = RecordPlaceTrack();
    ASSERT_NE(stream, 0u);
    std::vector<std::pair<double, std::size_t>> told; // position, frames recorded then
    for (int i = 0; i < 20; ++i) {
        told.emplace_back(double(engine->AudioGetPosition(stream)) / kBytesPerSecond, Recorded(recording));
        Sleep(0.4);
    }
    engine->AudioStop(stream);
    EndRecording();

    const std::vector<double> places = PlacesHeard(recording, 10);
    std::vector<double> leads;
    for (const auto& [position, frames] : told) {
        if (frames < places.size() && places[frames] >= 0) leads.push_back(position - places[frames]);
    }
    ASSERT_GE(leads.size(), 15u);
    std::sort(leads.begin(), leads.end());
    const double lead = leads[leads.size() / 2];
    RecordProperty("lead_ms", int(std::lround(lead * 1000)));
    EXPECT_GT(lead, -kPrompt);
    EXPECT_LT(lead, kPrompt + kRecorderLag);
}

TEST_F(EnginePipeWire, HeardAgainSoonAfterTheServersRestart)
{
    WriteToneWav(folder.File("tone.wav"), 20.0, 660, 0.5);
    const HSTREAM stream = Play("tone.wav");
    ASSERT_TRUE(PlacedAt(1, stream));
    world.Stop();
    Sleep(1);
    ASSERT_TRUE(world.Start()) << "PipeWire did not start again";
    const auto back = std::chrono::steady_clock::now();
    ASSERT_TRUE(Record());
    std::this_thread::sleep_until(back + std::chrono::seconds(2));
    const std::vector<float> out = ReadRawStereo(recording);
    EXPECT_GT(CountAudible(out), 0u) << "heard within 2 s of the server's return";
    EXPECT_NE(engine->AudioIsActive(stream), 0u);
}

TEST_F(EnginePipeWire, FollowsAChangeOfTheDefaultSink)
{
    ASSERT_TRUE(world.AddSink("other"));
    ASSERT_TRUE(Record("other"));
    WriteToneWav(folder.File("tone.wav"), 4.0, 660, 0.5);
    const HSTREAM stream = Play("tone.wav");
    ASSERT_TRUE(PlacedAt(1, stream));
    ASSERT_TRUE(PipeWireWorld::SetDefaultSink("other"));
    Sleep(1);
    engine->AudioStop(stream);
    EndRecording();
    EXPECT_GT(CountAudible(ReadRawStereo(recording)), Frames(0.5)) << "heard on the new default";
}

TEST_F(EnginePipeWire, TwoTracksJoinWithoutAddedSilence)
{
    ASSERT_TRUE(Record());
    // Longer than the server's queue: the next is prepared while the first
    // plays, as the next track of a list is.
    ASSERT_TRUE(WritePlaceTrack(folder.File("a.wav"), 2.0));
    ASSERT_TRUE(WritePlaceTrack(folder.File("b.wav"), 2.0));
    const HSTREAM first = Play("a.wav");
    ASSERT_NE(first, 0u);
    engine->AudioPrepareNext(folder.File("b.wav").c_str());
    // The transport's advance, as the timer's tick finds the first ended.
    ASSERT_TRUE(WaitUntil([&] { return engine->AudioIsActive(first) == 0; }, 5));
    const HSTREAM next = AdvanceAsTheTransport(*engine, first, {folder.File("b.wav")});
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(next) == 0; }, 5));
    EndRecording();

    // A loaded machine makes the server miss a quantum now and then anywhere
    // in the recording (pacat with the same buffer meets it too); what the
    // player would add is at the join.
    const Join join = JoinOf(PlacesHeard(recording, 2.0), 1.9, [](double p) { return p >= 0 && p < 0.1; });
    EXPECT_NEAR(join.heardSeconds, 4.0, 0.02) << "both tracks heard whole";
    ASSERT_TRUE(join.gap) << "the second track heard after the first";
    const std::size_t gap = *join.gap;
    RecordProperty("gap_frames", int(gap));
    EXPECT_LE(gap, Frames(0.001)) << "no gap over 1 ms";
}

// Two tracks of one album image, as a sheet places them: the second follows
// the first's last sample with its own first, and nothing is heard twice.
TEST_F(EnginePipeWire, TwoTracksOfAnAlbumImageJoinSampleForSample)
{
    ASSERT_TRUE(Record());
    const std::string image = folder.File("image.wav");
    ASSERT_TRUE(WritePlaceTrack(image, 4.0));
    // The second track's INDEX 01 at 00:02:00, 150 CD frames of 588 frames.
    const std::uint64_t boundary = 150 * 588 * kBytesPerFrame;
    engine = CreateSystemAudioEngine();
    engine->AudioInit();
    const HSTREAM first = engine->AudioStreamCreateFile(image.c_str(), 0, boundary);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(engine->AudioGetLength(first), boundary);
    engine->AudioPlay(first);
    engine->AudioPrepareNext(image.c_str(), boundary, 0);
    ASSERT_TRUE(WaitUntil([&] { return engine->AudioIsActive(first) == 0; }, 5));
    const HSTREAM next = AdvanceAsTheTransport(*engine, first, {image, boundary, 0});
    ASSERT_NE(next, 0u);
    EXPECT_NEAR(double(engine->AudioGetLength(next)), double(boundary), double(kBytesPerFrame));
    EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(next) == 0; }, 5));
    EndRecording();

    // The image's places heard once each, the join without a gap over 1 ms;
    // sample for sample the tracks are the image, as the decoder's test shows.
    const Join join = JoinOf(PlacesHeard(recording, 4.0), 1.9, [](double p) { return p >= 2.0; });
    EXPECT_NEAR(join.heardSeconds, 4.0, 0.02) << "the image heard whole, once";
    ASSERT_TRUE(join.gap) << "the second track heard after the first";
    const std::size_t gap = *join.gap;
    RecordProperty("gap_frames", int(gap));
    EXPECT_LE(gap, Frames(0.001)) << "no gap over 1 ms";
}

// Loudness from the tags: a track tagged -6 dB is heard 6 dB below the same
// sound untagged, in FLAC (ReplayGain's comments) and in Opus (its R128 gain,
// and its header's own output gain, which the decoder applies once).
TEST_F(EnginePipeWire, TaggedTracksAreHeardAtTheirGain)
{
    ASSERT_TRUE(EncodeTone("plain.flac", ""));
    ASSERT_TRUE(EncodeTone("tagged.flac",
                           "-metadata 'REPLAYGAIN_TRACK_GAIN=-6.00 dB' "
                           "-metadata REPLAYGAIN_TRACK_PEAK=0.5"));
    ASSERT_TRUE(EncodeTone("plain.opus", "-c:a libopus"));
    ASSERT_TRUE(EncodeTone("r128.opus", "-c:a libopus -metadata R128_TRACK_GAIN=-2816"));
    WriteBytes(folder.File("header.opus"),
               WithOpusHeaderGain(ReadBytes(folder.File("plain.opus")), -6 * 256));

    const double flac = MedianLevel(HeardAsLoaded("plain.flac"), 660);
    ASSERT_GT(flac, 0.4) << "heard untagged";
    const double opus = MedianLevel(HeardAsLoaded("plain.opus"), 660);
    ASSERT_GT(opus, 0.4) << "heard untagged";
    for (const auto& [name, untagged] :
         {std::pair{"tagged.flac", flac}, {"r128.opus", opus}, {"header.opus", opus}}) {
        const double db = Db(MedianLevel(HeardAsLoaded(name), 660) / untagged);
        RecordProperty(std::string(name) + "_db", std::to_string(db));
        EXPECT_NEAR(db, -6.0, 0.2) << name;
    }
}

// A gain that would take the peak past full scale stops where the peak
// reaches it: +12 dB on a tone whose tags give its peak as 0.6 rises 4.4 dB,
// and no sample is clipped.
TEST_F(EnginePipeWire, AGainIsHeldBelowClippingByThePeak)
{
    ASSERT_TRUE(EncodeTone("plain.flac", ""));
    ASSERT_TRUE(EncodeTone("loud.flac",
                           "-metadata 'REPLAYGAIN_TRACK_GAIN=+12.00 dB' "
                           "-metadata REPLAYGAIN_TRACK_PEAK=0.6"));
    const double plain = MedianLevel(HeardAsLoaded("plain.flac"), 660);
    ASSERT_GT(plain, 0.4) << "heard untagged";
    const std::vector<float> loud = HeardAsLoaded("loud.flac");
    EXPECT_NEAR(Db(MedianLevel(loud, 660) / plain), Db(1 / 0.6), 0.2);
    const std::string raw = ReadBytes(recording);
    std::vector<std::int16_t> samples(raw.size() / sizeof(std::int16_t));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(std::int16_t));
    EXPECT_EQ(std::count_if(samples.begin(), samples.end(),
                            [](std::int16_t s) { return s >= 32767 || s <= -32767; }),
              0)
        << "no sample clipped";
}

// A gapless advance to a track of another gain: the first's last frame at
// its gain, the second's first frame at its own, nothing between.
TEST_F(EnginePipeWire, TheGainChangesExactlyWhereTheNextTrackJoins)
{
    ASSERT_TRUE(Record());
    ASSERT_TRUE(WritePlaceTrack(folder.File("a.wav"), 2.0));
    ASSERT_TRUE(WritePlaceTrack(folder.File("b.wav"), 2.0));
    ASSERT_TRUE(EncodeWith("-i '" + folder.File("b.wav") + "' -metadata 'REPLAYGAIN_TRACK_GAIN=-6.02 dB' '" +
                           folder.File("b.flac") + "'"));
    const TrackFile a = TrackFileOf(folder.File("a.wav"), ReplayGainMode::kAlbum);
    const TrackFile b = TrackFileOf(folder.File("b.flac"), ReplayGainMode::kAlbum);
    ASSERT_NEAR(b.gain, 0.5, 0.001);
    engine = CreateSystemAudioEngine();
    engine->AudioInit();
    const HSTREAM first = engine->AudioStreamCreateFile(a.path.c_str(), 0, 0, a.gain);
    ASSERT_NE(first, 0u);
    engine->AudioPlay(first);
    engine->AudioPrepareNext(b.path.c_str(), 0, 0, b.gain);
    ASSERT_TRUE(WaitUntil([&] { return engine->AudioIsActive(first) == 0; }, 5));
    const HSTREAM next = AdvanceAsTheTransport(*engine, first, b);
    ASSERT_NE(next, 0u);
    EXPECT_TRUE(WaitUntil([&] { return engine->AudioIsActive(next) == 0; }, 5));
    EndRecording();

    // Each frame read at either gain: the first track only at full gain, the
    // second only at half, and the second's start right after the first's end.
    const std::vector<double> full = PlacesHeard(recording, 2.0, 1.0);
    const std::vector<double> half = PlacesHeard(recording, 2.0, 0.5);
    const auto lastOfFirst = std::find_if(full.rbegin(), full.rend(), [](double p) { return p > 1.9; });
    ASSERT_NE(lastOfFirst, full.rend()) << "the first track heard at its gain";
    const std::size_t end = std::size_t(full.rend() - lastOfFirst);
    const auto second = std::find_if(half.begin() + std::ptrdiff_t(end), half.end(),
                                     [](double p) { return p >= 0 && p < 0.1; });
    ASSERT_NE(second, half.end()) << "the second track heard at its gain";
    const std::size_t gap = std::size_t(second - half.begin()) - end;
    RecordProperty("gap_frames", int(gap));
    EXPECT_LE(gap, Frames(0.001)) << "no gap over 1 ms, nothing at another gain";
    EXPECT_EQ(std::count_if(full.begin() + std::ptrdiff_t(end), full.end(), [](double p) { return p >= 0; }),
              0)
        << "nothing of the second at the first's gain";
    EXPECT_GE(std::count_if(half.begin() + std::ptrdiff_t(end), half.end(), [](double p) { return p >= 0; }),
              std::ptrdiff_t(Frames(1.9)))
        << "the second heard whole at its gain";
}

// The desktop's mixer (pactl here) sets the player's stream's volume: the
// player's volume follows it and never sets it back.
TEST_F(EnginePipeWire, TheMixersVolumeIsThePlayersAndStays)
{
    WriteToneWav(folder.File("first.wav"), 12.0, 440, 0.5);
    WriteToneWav(folder.File("second.wav"), 6.0, 660, 0.5);
    ExpectTheMixersVolumeFollowedAndKept(folder.File("first.wav"), folder.File("second.wav"));
}

} // namespace
