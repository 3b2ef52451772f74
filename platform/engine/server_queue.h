#pragma once
// How much of the mix the sound server holds queued ahead of what is heard.
// The server's output asks for this queue; a stream's sample history reaches
// back over it, so that the spectrum is taken at the play head.

#include <cstdint>

// 1.3 s: deep enough that the server asks for more only about one and a half
// times a second, each time for about 0.6 s, with what is left over for its
// sink (20 ms on PulseAudio, 93 ms on PipeWire; see pulse_output.cpp).
inline constexpr std::uint64_t kServerQueueUsec = 1'300'000;
