/*
 * Reads ReplayGain and R128 tag text as numbers and turns the chosen gain into a linear factor for
 * the stream. Gains must be finite numbers within ±60 dB, optionally followed by "dB". Peaks must
 * be above zero. R128 steps are converted onto the ReplayGain reference.
 */
#include "platform/replay_gain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Gains past ±60 dB are no tagger's: damaged text.
constexpr double kSaneGainDb = 60.0;
// R128 gains count 1/256 dB toward −23 LUFS; ReplayGain's reference is −18.
constexpr double kR128Step = 1.0 / 256.0;
// Example: R128 steps of -512 give -2 dB + 5 = 3 dB.
constexpr double kR128ToReplayGainDb = 5.0;

std::string_view Trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The number the whole text is (a leading '+' allowed), and the rest after it.
std::optional<double> LeadingNumber(std::string_view text, std::string_view& rest)
{
    text = Trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    double value = 0;
    // from_chars does not take a leading '+', so it is removed first.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reads "inf" and "nan", and isfinite rejects them.
    if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
    rest = Trimmed(std::string_view(end, std::size_t(text.data() + text.size() - end)));
    return value;
}

bool IsDb(std::string_view unit)
{
    // "dB", "db", "DB" and "Db" are all accepted.
    return unit.size() == 2 && (unit[0] == 'd' || unit[0] == 'D') && (unit[1] == 'b' || unit[1] == 'B');
}

} // namespace

std::optional<ReplayGainMode> ReplayGainModeOf(std::string_view word)
{
    // Each character of the word is lowercased by setting bit 0x20 before it is compared with the
    // lowercase name, and the lengths must match.
    const auto is = [word](std::string_view name) {
        return std::equal(word.begin(), word.end(), name.begin(), name.end(),
                          [](char a, char b) { return (a | 0x20) == b; });
    };
    if (is("off")) return ReplayGainMode::kOff;
    if (is("track")) return ReplayGainMode::kTrack;
    if (is("album")) return ReplayGainMode::kAlbum;
    return std::nullopt;
}

std::optional<double> ReplayGainDbOf(std::string_view text)
{
    std::string_view rest;
    const std::optional<double> db = LeadingNumber(text, rest);
    if (!db || (!rest.empty() && !IsDb(rest)) || std::fabs(*db) > kSaneGainDb) return std::nullopt;
    return db;
}

std::optional<double> ReplayGainPeakOf(std::string_view text)
{
    std::string_view rest;
    const std::optional<double> peak = LeadingNumber(text, rest);
    if (!peak || !rest.empty() || *peak <= 0) return std::nullopt;
    return peak;
}

std::optional<double> R128GainDbOf(std::string_view text)
{
    text = Trimmed(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    std::int32_t steps = 0;
    // The whole trimmed text must be the integer, with no unit after it.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), steps);
    // A Q7.8 number: a signed 16-bit integer.
    if (error != std::errc() || end != text.data() + text.size() || steps < INT16_MIN || steps > INT16_MAX)
        return std::nullopt;
    return steps * kR128Step + kR128ToReplayGainDb;
}

float ReplayGainFactor(ReplayGainMode mode, const ReplayGainTags& tags)
{
    if (mode == ReplayGainMode::kOff) return 1.0f;
    // Track mode falls back to the album gain when the track has none. Album mode falls back to
    // the track gain when the album has none.
    const bool album = mode == ReplayGainMode::kAlbum ? tags.albumGain.has_value() : !tags.trackGain;
    const std::optional<double> gain = album ? tags.albumGain : tags.trackGain;
    if (!gain) return 1.0f;
    // The album's peak bounds the track's too; either keeps the track whole.
    const std::optional<double> peak = album ? (tags.albumPeak ? tags.albumPeak : tags.trackPeak)
                                             : (tags.trackPeak ? tags.trackPeak : tags.albumPeak);
    // Example: a gain of -6 dB gives 10^(-0.3), about 0.50.
    double factor = std::pow(10.0, *gain / 20.0);
    // Example: +6 dB gives about 2.0, but a peak of 1.2 lowers the factor to 1/1.2, about 0.83, so
    // the loudest sample stays below full scale.
    if (peak && *peak > 0) factor = std::min(factor, 1.0 / *peak);
    return float(std::min(factor, double(kMaxReplayGainFactor)));
}
