/*
 * Measures what a recording of the player's output holds. Raw interleaved 16-bit stereo is read
 * back and folded to mono floats, where the span of audible samples is found. That span is cut
 * into 50 ms windows, and each window's level at one frequency is measured with a Goertzel filter;
 * pitch is counted from zero crossings. WritePlaceTrack and PlacesHeard form a pair: the first
 * encodes each moment's place in the track as a channel ratio, and the second reads it back sample
 * by sample.
 */
#include "audio_capture.h"

#include "tests/support/audio_fixtures.h"
#include "tests/support/fake_platform.h"

#include <cmath>
#include <cstdint>
#include <cstring>

std::vector<float> MonoOf(const short* stereo, std::size_t frames)
{
    std::vector<float> mono(frames);
    for (std::size_t i = 0; i < frames; ++i)
        mono[i] = (float(stereo[2 * i]) + float(stereo[2 * i + 1])) / 65536.0f;
    return mono;
}

std::vector<float> ReadRawStereo(const std::string& path)
{
    const std::string bytes = ReadBytes(path);
    std::vector<short> stereo(bytes.size() / sizeof(short));
    // A recording not begun yet is empty: no copy from nowhere.
    if (!stereo.empty()) std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(short));
    return MonoOf(stereo.data(), stereo.size() / 2);
}

double ToneAmplitude(const std::vector<float>& samples, std::size_t begin, std::size_t end, double hz)
{
    const double coefficient = 2 * std::cos(2 * M_PI * hz / kFixtureRate);
    double previous = 0, beforePrevious = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    // The power is scaled by the window's length, so a whole number of cycles of a sine of
    // amplitude A gives back A.
    return 2 * std::sqrt(std::max(power, 0.0)) / double(end - begin);
}

double ToneHz(const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            if (crossings++ == 0) first = i;
            last = i;
        }
    }
    // Fewer than two crossings give 0. With a crossing every 100 samples, ten of them span 900,
    // and (10 − 1) × rate / 900 is rate / 100.
    return crossings < 2 ? 0 : (crossings - 1) * double(kFixtureRate) / double(last - first);
}

Span Audible(const std::vector<float>& samples, float threshold)
{
    Span span;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            // end is 0 only before the first hit, since any hit sets it to at least 1.
            if (span.end == 0) span.begin = i;
            span.end = i + 1;
        }
    }
    return span;
}

ToneWindows CountToneWindows(const std::vector<float>& samples, Span span, double hz, double amplitude)
{
    constexpr std::size_t kWindow = kFixtureRate / 20;
    ToneWindows count;
    // Only whole windows inside the span are counted; a tail shorter than one window is dropped.
    for (std::size_t at = span.begin; at + kWindow <= span.end; at += kWindow) {
        ++count.windows;
        // A window counts as at level when its measured amplitude is within 0.03 of the expected
        // one.
        count.atLevel += std::abs(ToneAmplitude(samples, at, at + kWindow, hz) - amplitude) < 0.03;
    }
    return count;
}

std::size_t CountAudible(const std::vector<float>& samples, float threshold)
{
    std::size_t count = 0;
    for (float sample : samples) count += std::fabs(sample) > threshold;
    return count;
}

bool WritePlaceTrack(const std::string& path, double seconds)
{
    // The left channel rises from 0.1 to 0.9 over the track while the right holds 0.5, written as
    // 16-bit PCM at 44100 Hz.
    return EncodeWith("-f lavfi -i \"aevalsrc=exprs=0.1+0.8*t/" + std::to_string(seconds) +
                      "|0.5:d=" + std::to_string(seconds) + ":s=44100\" -c:a pcm_s16le \"" + path + "\"");
}

std::vector<double> PlacesHeard(const std::string& recording, double trackSeconds, double gain)
{
    const std::string bytes = ReadBytes(recording);
    std::vector<std::int16_t> stereo(bytes.size() / sizeof(std::int16_t));
    std::memcpy(stereo.data(), bytes.data(), stereo.size() * sizeof(std::int16_t));
    std::vector<double> places(stereo.size() / 2);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // Dividing left by right cancels the gain: left / right × 0.5 = 0.1 + 0.8 t / T. With T =
        // 10 s, left 0.25 g and right 0.5 g give (0.25 − 0.1) / 0.8 × 10 = 1.875 s.
        const double left = stereo[2 * i] / 32768.0, right = stereo[2 * i + 1] / 32768.0;
        // -1 marks silence, both channels under 0.02. -2 marks a sample whose right channel is off
        // 0.5 × gain by 5 % of gain or more.
        if (std::fabs(left) < 0.02 && std::fabs(right) < 0.02)
            places[i] = -1;
        else if (std::fabs(right - 0.5 * gain) < 0.05 * gain)
            places[i] = (left / right * 0.5 - 0.1) / 0.8 * trackSeconds;
        else
            places[i] = -2;
    }
    return places;
}
