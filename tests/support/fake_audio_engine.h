#pragma once
// An engine that plays nothing: it records every call and answers as the test scripts it.

#include "platform/audio_engine.h"

#include <array>
#include <set>
#include <string>
#include <vector>

class FakeAudioEngine final : public AudioEngine {
public:
    // What was called, in order: the operation's name and its handle or value,
    // e.g. "AudioPlay 1", "AudioSetVolume 100", "AudioStreamCreateFile /a.mp3",
    // for a stretch of a file "AudioStreamCreateFile /a.flac @4000+1000", and
    // for a gain other than 1 "AudioStreamCreateFile /a.mp3 x0.501".
    std::vector<std::string> calls;

    // Scripted answers.
    std::set<std::string> unplayable; // paths whose stream creation fails
    std::uint64_t length = 0;         // of every live stream
    std::uint64_t position = 0;       // of every live stream
    bool ended = false;               // live streams report inactive, as played to the end
    std::array<float, kSpectrumValues> spectrum{};
    StationWords stationWords; // of every live stream

    // What the engine holds.
    bool initialised = false;
    std::uint32_t volume = 100;
    HSTREAM lastHandle = 0;
    std::set<HSTREAM> live;
    // The path last given to AudioPrepareNext ("" when forgotten), its stretch as calls tell it.
    std::string prepared;

    int Count(const std::string& operation) const;
    // The calls whose text starts with operation.
    std::vector<std::string> CallsOf(const std::string& operation) const;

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
    void Record(const std::string& operation, std::uint64_t value);
    // " @offset+length" for a stretch of a file, "" for the whole; then
    // " xGAIN" (three decimals) for a gain other than 1.
    static std::string Stretch(std::uint64_t offset, std::uint64_t length, float gain);
};
