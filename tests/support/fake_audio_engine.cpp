/*
 * Implements the scripted engine for tests: every engine call appends a line of text to calls,
 * then answers from fields the test sets. Stream handles come from a counter, start at 1 and stay
 * in live until freed, and most answers depend on whether the handle is live. Stream creation
 * fails before AudioInit or for paths in unplayable. Count and CallsOf search the recorded text,
 * and Stretch formats a file stretch and gain into it.
 */
#include "fake_audio_engine.h"

#include <cstdio>
#include <cstring>

void FakeAudioEngine::Record(const std::string& operation, std::uint64_t value)
{
    calls.push_back(operation + " " + std::to_string(value));
}

std::string FakeAudioEngine::Stretch(std::uint64_t offset, std::uint64_t length, float gain)
{
    std::string text;
    // A whole file (offset and length both 0) adds nothing, while offset 0 with length 500 still
    // gives " @0+500".
    if (offset != 0 || length != 0) text = " @" + std::to_string(offset) + "+" + std::to_string(length);
    if (gain != 1.0f) {
        char factor[32];
        std::snprintf(factor, sizeof factor, " x%.3f", gain);
        text += factor;
    }
    return text;
}

int FakeAudioEngine::Count(const std::string& operation) const
{
    return static_cast<int>(CallsOf(operation).size());
}

std::vector<std::string> FakeAudioEngine::CallsOf(const std::string& operation) const
{
    std::vector<std::string> found;
    for (const std::string& call : calls) {
        // Matches the exact name or the name followed by a space, so "AudioPlay" matches
        // "AudioPlay 3" but not an operation whose name only begins the same way.
        if (call == operation || call.rfind(operation + " ", 0) == 0) found.push_back(call);
    }
    return found;
}

bool FakeAudioEngine::AudioInit()
{
    calls.push_back("AudioInit");
    initialised = true;
    return true;
}

HSTREAM FakeAudioEngine::AudioStreamCreateFile(const char* path, std::uint64_t offset, std::uint64_t length,
                                               float gain)
{
    calls.push_back(std::string("AudioStreamCreateFile ") + path + Stretch(offset, length, gain));
    // The attempt is recorded before it can fail. A failed attempt takes no handle, so the next
    // success gets the next number.
    if (!initialised || unplayable.count(path)) return 0;
    // Pre-increment makes the first handle 1 and keeps 0 as the failure value.
    live.insert(++lastHandle);
    return lastHandle;
}

bool FakeAudioEngine::AudioStreamFree(HSTREAM handle)
{
    Record("AudioStreamFree", handle);
    return live.erase(handle) > 0;
}

bool FakeAudioEngine::AudioPlay(HSTREAM handle)
{
    Record("AudioPlay", handle);
    return live.count(handle) > 0;
}

bool FakeAudioEngine::AudioPause(HSTREAM handle)
{
    Record("AudioPause", handle);
    return live.count(handle) > 0;
}

bool FakeAudioEngine::AudioStop(HSTREAM handle)
{
    Record("AudioStop", handle);
    return live.count(handle) > 0;
}

std::uint32_t FakeAudioEngine::AudioIsActive(HSTREAM handle)
{
    Record("AudioIsActive", handle);
    return live.count(handle) && !ended ? 1 : 0;
}

std::uint64_t FakeAudioEngine::AudioGetLength(HSTREAM handle)
{
    Record("AudioGetLength", handle);
    return live.count(handle) ? length : 0;
}

std::uint64_t FakeAudioEngine::AudioGetPosition(HSTREAM handle)
{
    Record("AudioGetPosition", handle);
    return live.count(handle) ? position : 0;
}

bool FakeAudioEngine::AudioSetPosition(HSTREAM handle, std::uint64_t newPosition)
{
    // Records the position asked for rather than the handle; one position is shared by every live
    // stream.
    Record("AudioSetPosition", newPosition);
    if (!live.count(handle)) return false;
    position = newPosition;
    return true;
}

std::uint32_t FakeAudioEngine::AudioGetData(HSTREAM handle, void* buffer, std::uint32_t request)
{
    Record("AudioGetData", handle);
    // Only the FFT request is served, by copying the whole scripted spectrum, so buffer must hold
    // kSpectrumValues floats.
    if (!live.count(handle) || request != kAudioDataFft2048) return kAudioDataError;
    std::memcpy(buffer, spectrum.data(), sizeof spectrum);
    return sizeof spectrum;
}

std::uint32_t FakeAudioEngine::AudioGetVolume()
{
    calls.push_back("AudioGetVolume");
    // Before AudioInit the answer is kAudioVolumeUnknown, not the stored volume.
    return initialised ? volume : kAudioVolumeUnknown;
}

bool FakeAudioEngine::AudioSetVolume(std::uint32_t newVolume)
{
    Record("AudioSetVolume", newVolume);
    // The request is recorded even when it is refused for lack of AudioInit.
    if (!initialised) return false;
    volume = newVolume;
    return true;
}

// Kept apart from calls: the transport's calls and their order are what the tests compare.
bool FakeAudioEngine::AudioPrepareNext(const char* path, std::uint64_t offset, std::uint64_t length,
                                       float gain)
{
    // A null path clears what was prepared, and the answer is false in every case.
    prepared = path ? path + Stretch(offset, length, gain) : "";
    return false;
}

StationWords FakeAudioEngine::AudioGetStationWords(HSTREAM handle)
{
    // Not recorded in calls; a handle that is not live gets empty words.
    return live.count(handle) ? stationWords : StationWords{};
}
