/*
 * Passes each audio call to an engine made from the module when the first stream is created after
 * AudioInit. Until then it answers as an engine with no streams would, keeping the AudioInit call
 * and the volume to hand over at that moment. Loaded() reads the pointer under the mutex, and the
 * call then runs on the engine outside the lock; m_engine is only ever set while it is still null.
 */
#include "platform/engine/loaded_engine.h"

AudioEngine* LoadedEngine::Loaded()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_engine.get();
}

bool LoadedEngine::AudioInit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Before the load the call is only recorded; the engine is told of it when it is created.
    if (m_engine) return m_engine->AudioInit();
    m_initialised = true;
    return true;
}

HSTREAM LoadedEngine::AudioStreamCreateFile(const char* path, std::uint64_t offset, std::uint64_t length,
                                            float gain)
{
    AudioEngine* engine;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // No engine is made before AudioInit, and none when the module gives no entry; the answer
        // is then 0, as for a bad file.
        if (!m_engine && m_initialised) {
            if (const auto create = m_module.Get()) {
                m_engine.reset(create());
                // The kept init and volume are passed on before the first stream exists, so the
                // engine starts in the state the caller has already seen.
                m_engine->AudioInit();
                m_engine->AudioSetVolume(m_volume);
            }
        }
        engine = m_engine.get();
    }
    // The file is opened outside the lock, so other calls are not held up while it opens.
    return engine ? engine->AudioStreamCreateFile(path, offset, length, gain) : 0;
}

// Until the engine is loaded there is no stream, so every handle is dead.
bool LoadedEngine::AudioStreamFree(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioStreamFree(handle);
}

bool LoadedEngine::AudioPlay(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioPlay(handle);
}

bool LoadedEngine::AudioPause(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioPause(handle);
}

bool LoadedEngine::AudioStop(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioStop(handle);
}

std::uint32_t LoadedEngine::AudioIsActive(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine ? engine->AudioIsActive(handle) : 0;
}

std::uint64_t LoadedEngine::AudioGetLength(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine ? engine->AudioGetLength(handle) : 0;
}

std::uint64_t LoadedEngine::AudioGetPosition(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine ? engine->AudioGetPosition(handle) : 0;
}

bool LoadedEngine::AudioSetPosition(HSTREAM handle, std::uint64_t position)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioSetPosition(handle, position);
}

std::uint32_t LoadedEngine::AudioGetData(HSTREAM handle, void* buffer, std::uint32_t request)
{
    AudioEngine* engine = Loaded();
    // With no engine, no stream is behind the handle, so this reports an error rather than zero
    // bytes.
    return engine ? engine->AudioGetData(handle, buffer, request) : kAudioDataError;
}

std::uint32_t LoadedEngine::AudioGetVolume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine) return m_engine->AudioGetVolume();
    return m_initialised ? m_volume : kAudioVolumeUnknown;
}

bool LoadedEngine::AudioSetVolume(std::uint32_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_engine) return m_engine->AudioSetVolume(volume);
    // Values above 100 are refused; for example, 120 leaves the kept volume unchanged.
    if (!m_initialised || volume > 100) return false;
    m_volume = volume;
    return true;
}

// Before the first stream nothing is loaded, and nothing plays to be joined.
bool LoadedEngine::AudioPrepareNext(const char* path, std::uint64_t offset, std::uint64_t length, float gain)
{
    AudioEngine* engine = Loaded();
    return engine && engine->AudioPrepareNext(path, offset, length, gain);
}

StationWords LoadedEngine::AudioGetStationWords(HSTREAM handle)
{
    AudioEngine* engine = Loaded();
    return engine ? engine->AudioGetStationWords(handle) : StationWords{};
}

std::unique_ptr<AudioEngine> CreateLoadedEngine() { return std::make_unique<LoadedEngine>(); }
