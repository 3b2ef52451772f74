#pragma once
// The audio engine the player drives: fifteen operations, named and shaped as
// the player's transport and timer call them. Every operation given handle 0, a
// freed handle, or called before AudioInit fails without effect.

#include <cstdint>
#include <memory>
#include <string>

using HSTREAM = std::uint32_t;

// AudioGetData request: 1,024 spectrum magnitudes, lowest frequency first.
inline constexpr std::uint32_t kAudioDataFft2048 = 0x80000002u;
inline constexpr int kSpectrumValues = 1024;
// AudioGetVolume before AudioInit (all bits set).
inline constexpr std::uint32_t kAudioVolumeUnknown = 0xFFFFFFFFu;
// AudioGetData failure.
inline constexpr std::uint32_t kAudioDataError = 0xFFFFFFFFu;
// What a station (a stream of an http:// or https:// address) says of itself:
// its own name, and the song whose sound is being heard now. UTF-8 with the
// control characters dropped; empty while not told, for a file, and for a dead
// handle.
struct StationWords {
    std::string name;
    std::string song;

    bool operator==(const StationWords&) const = default;
};

// The output's shape, which every stream is decoded to: 16-bit stereo frames at
// 44,100 Hz. Lengths and positions count bytes of such audio.
inline constexpr std::uint32_t kOutputRate = 44100;
inline constexpr std::uint32_t kOutputChannels = 2;
inline constexpr std::uint32_t kBytesPerFrame = kOutputChannels * sizeof(std::int16_t);
inline constexpr std::uint64_t kBytesPerSecond = std::uint64_t{kOutputRate} * kBytesPerFrame;
// A stream's gain goes up to +18 dB, more than a quiet track's tags ask.
inline constexpr float kMaxStreamGain = 8.0f;

class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Opens the output. A repeated call is harmless.
    virtual bool AudioInit() = 0;
    // A new stream of the file at path, stopped at position 0; 0 when the file
    // cannot be played. With an offset or a length (bytes of decoded audio, as
    // positions count) the stream is that stretch of the file, a track of an
    // album image: its position 0 is the file's `offset`, and it ends after
    // `length` bytes (0: at the file's end). Offset 0 and length 0: the whole file.
    // Every sample of it is heard times `gain` (its loudness from the tags;
    // 0..kMaxStreamGain, others taken as 1), beside the volume, from its first
    // sample on; what a gain above 1 takes past full scale is clipped there.
    virtual HSTREAM AudioStreamCreateFile(const char* path, std::uint64_t offset = 0,
                                          std::uint64_t length = 0, float gain = 1.0f) = 0;
    virtual bool AudioStreamFree(HSTREAM handle) = 0;
    // Starts, resumes where paused, or just goes on.
    virtual bool AudioPlay(HSTREAM handle) = 0;
    virtual bool AudioPause(HSTREAM handle) = 0;
    virtual bool AudioStop(HSTREAM handle) = 0;
    // Non-zero while playing or paused; 0 once its last sound was heard, stopped or dead.
    virtual std::uint32_t AudioIsActive(HSTREAM handle) = 0;
    // 0 for a dead handle.
    virtual std::uint64_t AudioGetLength(HSTREAM handle) = 0;
    // The play head: the place of the sound being heard (what was handed to
    // the output less what the output still holds queued); 0 for a dead handle.
    virtual std::uint64_t AudioGetPosition(HSTREAM handle) = 0;
    // A stream still active plays on from there, even one whose last sound
    // was only queued; false past the end or for a dead handle.
    virtual bool AudioSetPosition(HSTREAM handle, std::uint64_t position) = 0;
    // With kAudioDataFft2048 writes exactly kSpectrumValues floats; kAudioDataError on failure.
    virtual std::uint32_t AudioGetData(HSTREAM handle, void* buffer, std::uint32_t request) = 0;
    // 0..100, or kAudioVolumeUnknown before AudioInit.
    virtual std::uint32_t AudioGetVolume() = 0;
    virtual bool AudioSetVolume(std::uint32_t volume) = 0;
    // The path (and stretch, as AudioStreamCreateFile takes it) that the next
    // track advance will create a stream for, so that the engine may open it
    // ahead and start it right after the playing stream's last sample, at its
    // `gain` from that sample on; null or empty forgets the one prepared. A
    // prepared stream that has started after the last one but is not the one
    // then created is freed; the one created takes the gain it is created
    // with. True when a stream was prepared.
    virtual bool AudioPrepareNext(const char* path, std::uint64_t offset = 0, std::uint64_t length = 0,
                                  float gain = 1.0f) = 0;
    // A station's name and the song heard now; empty for anything else.
    virtual StationWords AudioGetStationWords(HSTREAM handle) = 0;
};

// The engine that plays through the system's sound server.
std::unique_ptr<AudioEngine> CreateSystemAudioEngine();
