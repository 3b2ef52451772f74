#include "transport_advance.h"

#include "playback/playback_model.h"

HSTREAM AdvanceAsTheTransport(AudioEngine& engine, HSTREAM ended, const std::string& next,
                              const std::string& after, const std::function<void(HSTREAM)>& loaded)
{
    engine.AudioStop(ended);
    engine.AudioStreamFree(ended);
    engine.AudioInit();
    const HSTREAM stream = engine.AudioStreamCreateFile(next.c_str());
    if (stream == 0) return 0;
    if (loaded) loaded(stream);
    engine.AudioGetLength(stream);
    engine.AudioPlay(stream);
    if (engine.AudioGetVolume() != kAudioVolumeUnknown)
        engine.AudioSetVolume(static_cast<std::uint32_t>(kFullVolume));
    engine.AudioPrepareNext(after.c_str());
    return stream;
}
