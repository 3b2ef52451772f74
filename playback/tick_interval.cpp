// The unseen timer's interval.

#include "playback/tick_interval.h"

#include <algorithm>

unsigned UnseenTickMs(std::uint64_t length, std::uint64_t position)
{
    if (length == 0) return kUnseenTickMs;
    const std::uint64_t left = position < length ? length - position : 0;
    // Compared in units first: a length the engine got wrong cannot overflow the milliseconds.
    if (left >= std::uint64_t{kUnseenTickMs} * kBytesPerSecond / 1000) return kUnseenTickMs;
    return std::max(static_cast<unsigned>(left * 1000 / kBytesPerSecond), kPlaybackTimerMs);
}
