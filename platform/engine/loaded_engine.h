#pragma once
// The system's engine as the player reaches it: loaded from its module
// (engine_module_entry.h) when the first stream is created, so that until then
// the player has linked none of the sound libraries. Before the load this
// object answers the fifteen operations itself as the engine would with no
// stream (AudioInit and the volume are kept and handed over at the load). An
// engine module that cannot be loaded makes stream creation fail as a bad file
// does, with one line on standard error, and is not tried again.
//
// Threads: calls may come from any thread and take turns; once loaded, the
// engine (which has the same rule) runs them.

#include "platform/audio_engine.h"
#include "platform/engine/engine_module_entry.h"
#include "platform/engine/module_loader.h"

#include <memory>
#include <mutex>
#include <string>

class LoadedEngine final : public AudioEngine {
public:
    // folder: where the module is; empty for the usual places (see module_loader.h).
    explicit LoadedEngine(std::string folder = {})
        : m_module(kEngineModule, kEngineEntry, "the sound output", std::move(folder))
    { }

    bool AudioInit() override;
    HSTREAM AudioStreamCreateFile(const char* path, std::uint64_t offset, std::uint64_t length,
                                  float gain = 1.0f) override;
    bool AudioStreamFree(HSTREAM handle) override;
    bool AudioPlay(HSTREAM handle) override;
    bool AudioPause(HSTREAM handle) override;
    bool AudioStop(HSTREAM handle) override;
    std::uint32_t AudioIsActive(HSTREAM handle) override;
    std::uint64_t AudioGetLength(HSTREAM handle) override;
    std::uint64_t AudioGetPosition(HSTREAM handle) override;
    bool AudioSetPosition(HSTREAM handle, std::uint64_t position) override;
    std::uint32_t AudioGetData(HSTREAM handle, void* buffer, std::uint32_t request) override;
    std::uint32_t AudioGetVolume() override;
    bool AudioSetVolume(std::uint32_t volume) override;
    bool AudioPrepareNext(const char* path, std::uint64_t offset, std::uint64_t length,
                          float gain = 1.0f) override;
    StationWords AudioGetStationWords(HSTREAM handle) override;

private:
    // The loaded engine, or nullptr while none is; it lives as long as this object.
    AudioEngine* Loaded();

    ModuleEntry<decltype(lirvan_create_engine)> m_module;
    std::mutex m_mutex; // guards everything below; taken before the module's own
    std::unique_ptr<AudioEngine> m_engine;
    // Whether AudioInit was called, which the engine is then told at its load.
    bool m_initialised = false;
    // The output's volume before AudioInit is as the engine starts it: full.
    std::uint32_t m_volume = 100;
};

// The engine the player itself plays through.
std::unique_ptr<AudioEngine> CreateLoadedEngine();
