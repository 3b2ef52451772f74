#pragma once
// The engine the player drives, as CreateSystemAudioEngine makes it: streams
// decoded by libmpg123, FFmpeg or FluidSynth, mixed into one output (the sound
// server's, or SDL's; see DefaultOutput). Handles count up from 1 and are
// never handed out twice in a run, so a freed handle stays dead.
//
// The output device is not the caller's business: it opens when a stream
// plays, pauses and lets go when none does, and is reopened when the sound
// server goes and comes back (see OutputKeeper). No call waits for it but
// stream creation, and that only while a device is being opened or closed at
// that moment. While there is none, a playing stream holds its position.
// Positions, the spectrum and whether a stream is active are told at the play
// head: what is being heard, not what was handed to the device.
// The output volume is the desktop mixer's too: when it sets the server's
// stream's volume, AudioGetVolume answers that from then on.
//
// Gapless advance (HandOver): AudioPrepareNext opens a stream ahead; the
// output starts it right after the last frame of the stream last played, in
// the same mix, and the next AudioStreamCreateFile for its path (and stretch) hands it
// back (already sounding, or still stopped at 0 if its turn has not come), so
// that the AudioPlay that follows goes on without a restart. One that the
// output started but that is not the one then created is freed; one not
// started yet stays until another is prepared. A failed open says why on
// standard error, once.

#include "platform/audio_engine.h"
#include "platform/engine/default_output.h"
#include "platform/engine/failure_note.h"
#include "platform/engine/hand_over.h"
#include "platform/engine/output_keeper.h"
#include "platform/engine/spectrum.h"
#include "platform/engine/stream_mixer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class Stream;

class MixingEngine final : public AudioEngine {
public:
    MixingEngine();
    // Ends the output keeper, which closes the device, then frees every
    // stream, joining its decoder thread.
    ~MixingEngine() override;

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
    // The live stream of a handle, or nullptr (also before AudioInit).
    Stream* Find(HSTREAM handle);
    // No lock: a stream of the file (or its stretch) at `gain`, or nullptr
    // when it cannot be played (said once on standard error).
    std::unique_ptr<Stream> Open(const TrackSource& source, float gain);
    // The lock held: a decoder for `source` that goes on with the image of
    // the stream it will follow, when that stream is the track just before it
    // in the same album image; nullptr otherwise. Opens nothing.
    std::unique_ptr<Decoder> Following(const TrackSource& source);
    // Runs a transport command on a live stream and tells the keeper whether
    // it is now meant to play; false for a dead handle.
    bool Steer(HSTREAM handle, void (Stream::*command)(), bool plays);
    // Keeper's thread: whether a stream was last told to play (or started as
    // a successor) and is still heard. Takes the lock.
    bool AnyPlaying();
    // Keeper's thread, a device having closed with sound queued: what was
    // not heard is played again from the output frame `head`. Takes the lock.
    void QueueLost(std::uint64_t head);

    // Calls may come from any thread; they take turns. Taken after
    // LoadedEngine's lock and before DefaultOutput's; the keeper's thread takes
    // it in AnyPlaying and QueueLost; Head and Refill under it reach the sound
    // server's lock, and Refill may mix on the calling thread. The mix itself
    // never takes it (docs/engine-threads.md).
    std::mutex m_mutex;
    StreamMixer m_mixer;
    // The desktop's mixer's volume becomes the output's (an atomic: no lock).
    DefaultOutput m_output{m_mixer, [this](std::uint64_t head) { QueueLost(head); },
                           [this](std::uint32_t volume) { m_mixer.SetVolume(volume); }};
    Spectrum m_spectrum;
    // Declared before the hand-over, so that they outlive it: it unlinks the
    // one its prepared stream follows as it frees that one.
    std::map<HSTREAM, std::unique_ptr<Stream>> m_streams;
    HandOver m_handOver{m_mixer};
    HSTREAM m_lastHandle = 0;
    FailureNote m_openNote;
    // Made by AudioInit; it calls back AnyPlaying, so it goes first.
    std::unique_ptr<OutputKeeper> m_keeper;
};
