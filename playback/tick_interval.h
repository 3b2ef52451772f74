#pragma once
// How soon the playback timer ticks again while nothing shows the meter and
// the position slider: as seldom as the volume's following allows, but never
// past the end of the stream, so that the advance still comes on time.

#include "playback/transport_state.h"

#include <cstdint>

// An unseen window's tick: the desktop mixer's volume must reach the slider
// and MPRIS within half a second; 450 ms leaves room for the tick's own
// work and the event loop's lateness.
inline constexpr unsigned kUnseenTickMs = 450;

// The interval (ms) the timer is armed to after an unseen tick of a stream
// of length at position (engine units): the time left to its end when that
// is short, never below the seen tick (kPlaybackTimerMs), so that a stream
// still draining at its end is asked again as often as a seen window would;
// kUnseenTickMs for a stream of no known length (a station).
unsigned UnseenTickMs(std::uint64_t length, std::uint64_t position);
