#pragma once
// A station that is connected to again sends a burst of its recent sound
// first (Icecast: some seconds' worth), much of which the listener heard
// before the connection dropped. Its bytes are the very bytes sent before, so
// the repeat is found by matching the new connection's first bytes against
// the end of what the old one gave. A plain function, for tests.

#include <cstddef>
#include <string_view>

// Fewer bytes than this in common prove nothing: MPEG audio frames of
// silence are alike, and a frame is about 400 bytes at 128 kbit/s.
inline constexpr std::size_t kLeastOverlap = 1024;

// How many bytes from the start of the new connection's stream were already
// received: `fresh` is its first bytes, `tail` the last bytes of the stream
// before. When `fresh` lies wholly in `tail`, the bytes from its last place
// there to the tail's end (which may be more than `fresh` holds); else the
// longest start of `fresh` that ends `tail`, at least kLeastOverlap bytes; 0
// when they share nothing.
std::size_t RepeatedBytes(std::string_view tail, std::string_view fresh);
