#pragma once
// The one mapping between the player's volume (0 silent to 100 full) and the
// sound server's (pa_volume_t), used both ways: to set the stream's volume
// and to follow it when the desktop's mixer sets it. Every player volume comes
// back as itself, also after the server has stored it in its own form
// (PipeWire keeps a float, which may move it by a step or two).

#include <pulse/volume.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// The server's volume for the player's `volume` (above 100 taken as 100).
// The mix scaled samples linearly; the server is asked for the same.
inline pa_volume_t ServerVolumeOf(std::uint32_t volume)
{
    return pa_sw_volume_from_linear(double(std::min<std::uint32_t>(volume, 100)) / 100.0);
}

// The player's volume nearest to the server's `volume`; one louder than full
// is full.
inline std::uint32_t PlayerVolumeOf(pa_volume_t volume)
{
    const double linear = pa_sw_volume_to_linear(std::min<pa_volume_t>(volume, PA_VOLUME_NORM));
    return std::uint32_t(std::clamp<long>(std::lround(linear * 100.0), 0, 100));
}
