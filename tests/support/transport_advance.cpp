/*
 * Replays the engine calls the transport makes when a track ends, in the same order, and stops at
 * a failed open.
 */
#include "transport_advance.h"

#include "playback/playback_model.h"

HSTREAM AdvanceAsTheTransport(AudioEngine& engine, HSTREAM ended, const TrackFile& next,
                              const TrackFile& after, const std::function<void(HSTREAM)>& loaded)
{
    engine.AudioStop(ended);
    engine.AudioStreamFree(ended);
    engine.AudioInit();
    const HSTREAM stream =
        engine.AudioStreamCreateFile(next.path.c_str(), next.offset, next.length, next.gain);
    if (stream == 0) return 0;
    if (loaded) loaded(stream);
    engine.AudioGetLength(stream);
    engine.AudioPlay(stream);
    // Full volume is set only when the engine reports a known volume.
    if (engine.AudioGetVolume() != kAudioVolumeUnknown)
        engine.AudioSetVolume(static_cast<std::uint32_t>(kFullVolume));
    engine.AudioPrepareNext(after.path.c_str(), after.offset, after.length, after.gain);
    return stream;
}
