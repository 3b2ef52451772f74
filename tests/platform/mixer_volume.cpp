/*
 * Helpers that read and set the player's stream volume in the sound server through pactl, and a
 * check that the playback model follows a volume set in the mixer and keeps it. SinkInputLines
 * runs `pactl list sink-inputs` and returns its output line by line. PlayerSinkInput and
 * SinkInputVolume parse those lines, and SetSinkInputVolume runs pactl's setter.
 * ExpectTheMixersVolumeFollowedAndKept plays two tracks on the system engine and sets the mixer to
 * 50%. It then checks both volumes across a pause, the next track and an optional outage.
 */
#include "mixer_volume.h"

#include "playback/playback_model.h"
#include "platform/audio_engine.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The lines pactl lists the sink inputs in.
std::vector<std::string> SinkInputLines()
{
    std::vector<std::string> lines;
    FILE* list = popen("LC_ALL=C pactl list sink-inputs 2>/dev/null", "r");
    if (!list) return lines;
    char line[1024];
    while (std::fgets(line, sizeof line, list)) lines.emplace_back(line);
    pclose(list);
    return lines;
}

} // namespace

int PlayerSinkInput()
{
    for (const std::string& line : SinkInputLines()) {
        // 12 is the length of "Sink Input #", so atoi reads the index after it. The first input
        // listed is taken, and -1 means none is listed.
        if (line.rfind("Sink Input #", 0) == 0) return std::atoi(line.c_str() + 12);
    }
    return -1;
}

long SinkInputVolume(int index)
{
    bool in = false;
    for (const std::string& line : SinkInputLines()) {
        // Each header line resets `in`, so a Volume line is read only inside the wanted input's
        // block.
        if (line.rfind("Sink Input #", 0) == 0) in = std::atoi(line.c_str() + 12) == index;
        // "	Volume: front-left: 32768 /  50% / -18.06 dB,   front-right: ..."
        const auto at = line.find("Volume: front-left:");
        // 19 skips "Volume: front-left:". atol passes the spaces and stops at the next space,
        // giving the raw value, e.g. 32768.
        if (in && at != std::string::npos) return std::atol(line.c_str() + at + 19);
    }
    return -1;
}

bool SetSinkInputVolume(int index, const std::string& volume)
{
    const std::string command = "pactl set-sink-input-volume " + std::to_string(index) + " " + volume;
    // True only when the command exits with status 0.
    return std::system(command.c_str()) == 0;
}

void ExpectTheMixersVolumeFollowedAndKept(const std::string& first, const std::string& second,
                                          const std::function<void()>& outage)
{
    std::unique_ptr<AudioEngine> engine = CreateSystemAudioEngine();
    auto model = std::make_unique<PlaybackModel>(*engine);
    // The window's tick handler, as the window runs it.
    QObject::connect(model.get(), &PlaybackModel::TimerTick, [&] { model->Tick(); });
    std::vector<int> told;
    QObject::connect(model.get(), &PlaybackModel::VolumeChanged, [&](int volume) { told.push_back(volume); });
    model->OpenTracks({first, second});
    ASSERT_TRUE(QTest::qWaitFor([] { return PlayerSinkInput() >= 0; }, 5000)) << "the player's stream";

    // The mixer's 50 % is an eighth of the sound's amplitude (its scale is cubic).
    constexpr long kMixersHalf = 32768;
    ASSERT_TRUE(SetSinkInputVolume(PlayerSinkInput(), "50%"));
    // 13 is an eighth of 100, 12.5, rounded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model->Volume() == 13; }, 3000))
        << "followed; the model has " << model->Volume();
    EXPECT_EQ(told, std::vector<int>{13}) << "the views told once";
    EXPECT_EQ(SinkInputVolume(PlayerSinkInput()), kMixersHalf) << "not set back";

    model->Pause();
    QTest::qWait(5000);
    model->Play();
    QTest::qWait(500);
    EXPECT_EQ(SinkInputVolume(PlayerSinkInput()), kMixersHalf) << "kept over a pause";
    model->Next();
    QTest::qWait(500);
    EXPECT_EQ(model->CurrentTrack(), 1);
    EXPECT_EQ(SinkInputVolume(PlayerSinkInput()), kMixersHalf) << "kept at the next track";
    EXPECT_EQ(model->Volume(), 13);
    // An empty function skips the outage. After it, a sink input must reappear with the mixer's
    // value unchanged.
    if (outage) {
        outage();
        EXPECT_TRUE(QTest::qWaitFor([] { return PlayerSinkInput() >= 0; }, 5000)) << "back after the outage";
        EXPECT_EQ(SinkInputVolume(PlayerSinkInput()), kMixersHalf) << "kept after the outage";
    }
    model->Stop();
    // The model holds a reference to `engine`, so it goes first.
    model.reset();
}
