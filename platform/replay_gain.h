#pragma once
// Loudness from the tags (ReplayGain): the gains and peaks a file's tags or
// its CUE sheet give, read from their text, and the one factor a track is
// played at. Pure functions; any thread.

#include <optional>
#include <string_view>

// Which gain plays: none, the track's (else the album's), or the album's
// (else the track's), so that an album keeps its own quiet and loud tracks.
enum class ReplayGainMode { kOff, kTrack, kAlbum };

// The mode a word names ("off", "track", "album", in any letter case); nullopt
// for any other word.
std::optional<ReplayGainMode> ReplayGainModeOf(std::string_view word);

// What the tags say, each value where there is one: gains in dB toward
// ReplayGain's reference loudness (−18 LUFS), peaks as sample values, full
// scale 1.0.
struct ReplayGainTags {
    std::optional<double> trackGain;
    std::optional<double> trackPeak;
    std::optional<double> albumGain;
    std::optional<double> albumPeak;

    bool operator==(const ReplayGainTags&) const = default;
};

// A gain's text as taggers write it: "-6.00 dB", "+3.5", "2.1 db"; nullopt
// for text that is not a number of dB of a sane size.
std::optional<double> ReplayGainDbOf(std::string_view text);
// A peak's text: "0.988312"; nullopt for text that is not a positive number.
std::optional<double> ReplayGainPeakOf(std::string_view text);
// Opus's R128_TRACK_GAIN or R128_ALBUM_GAIN: a whole number of 1/256 dB toward
// −23 LUFS, as ReplayGain's dB (5 dB louder a reference); nullopt for text
// that is not such a number.
std::optional<double> R128GainDbOf(std::string_view text);

// The linear factor a track plays at: 1 when off or untagged; the chosen gain
// otherwise, cut back so that its peak times the factor stays at full scale
// or below (the chosen gain's own peak, else the other one), and never above
// kMaxReplayGainFactor.
float ReplayGainFactor(ReplayGainMode mode, const ReplayGainTags& tags);

// +18 dB: more than any real track asks (the quietest recordings ask some
// +12 dB), and the bound of a stream's gain in the engine.
inline constexpr float kMaxReplayGainFactor = 8.0f;
