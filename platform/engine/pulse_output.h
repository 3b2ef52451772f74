#pragma once
// The output device straight through the sound server's own client library
// (PulseAudio, or PipeWire serving its protocol), 44,100 Hz 16-bit stereo:
// more than a second queued at the server (see server_queue.h), topped up
// 0.64 s at a time, and where it plays asked seldom once it has settled (the
// client's thread wakes under four times a second while playing, and soon not
// at all while paused); corked at a pause, so that it is silent at once and
// what was queued is heard first at the resume; flushed at a stop, a seek and
// a new track. The volume is the stream's own at the server, so a change is
// heard within the server's latency instead of after the queue; and it is the
// desktop's mixer's too: a change made there is followed (`onVolume`), and
// never set back by the player unless the player's own volume changes.
//
// On PipeWire the sink is asked for a latency near the graph's largest
// quantum, so that this stream never makes the whole graph (and every client
// of it) wake in small quanta; on PulseAudio itself, whose sink renders that
// far ahead of what a cork or a flush can take back, for as little as before.
//
// Every failure says its cause on standard error, once while it stays so: an
// open that fails, the connection or the stream lost after it opened, and an
// asking of the server that could not be made (a write, a cork, a flush).
//
// Threads (see docs/engine-threads.md): Open, Close, Lost and Run are called
// by one thread at a time (the output keeper's); Queued, Refill and SetVolume
// under DefaultOutput's lock, by the engine's caller or the keeper, never
// during Open or Close. Everything else runs under the client's lock (or, in
// Close, once the client's thread has ended): on the client library's own
// thread (its callbacks), or on the thread of Open, Run, Queued, Refill and
// SetVolume, which take it. The source is mixed under it too, so one Mix runs
// at a time.

#include "platform/engine/output_device.h"
#include "platform/engine/sound_source.h"

#include <pulse/pulseaudio.h>

#include <atomic>
#include <cstddef>
#include <functional>

class PulseOutput final : public OutputDevice {
public:
    // `source` outlives the output. `onVolume` is called on the client's
    // thread, under its lock, with the player's volume (0..100) when the
    // stream's volume at the server was set by someone else.
    PulseOutput(SoundSource& source, std::function<void(std::uint32_t)> onVolume)
        : m_source(source), m_onVolume(std::move(onVolume))
    { }
    // Closes the stream; the source is not called afterwards.
    ~PulseOutput() override;
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the default server, never starting one, and opens a
    // playback stream there, corked; false when no server takes it, leaving
    // nothing open, and standard error is told why (once while it stays so).
    bool Open() override;
    // Ends the client's thread and lets go of the stream and the server.
    void Close() override;
    bool Lost() const override { return m_lost.load(std::memory_order_acquire); }
    void Run(bool running) override;
    void ReleaseThread() override { }
    // What was written less what the server has played (its latency,
    // interpolated between its timing updates); while the server does not
    // tell (after the open, a cork or a flush), the last known and all that
    // was written since.
    std::uint64_t Queued() override;
    void Refill(bool flush) override;
    // Asks the server for `volume` unless the stream's volume there is
    // already heard as that (set by the desktop's mixer, say).
    void SetVolume(std::uint32_t volume) override;

private:
    static void OnContextState(pa_context* context, void* self);
    static void OnStreamState(pa_stream* stream, void* self);
    static void OnWritable(pa_stream* stream, std::size_t bytes, void* self);
    static void OnRetry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
    static void OnChanged(pa_stream* stream, void* self);
    static void OnTiming(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
    static void OnServerInfo(pa_context* context, const pa_server_info* info, void* self);
    static void OnServerEvent(pa_context* context, pa_subscription_event_type_t type, std::uint32_t index,
                              void* self);
    static void OnStreamInfo(pa_context* context, const pa_sink_input_info* info, int last, void* self);
    // Its lock held: asks the server for the stream's volume.
    void AskVolume();
    // Its lock held: asks the server for the playback stream.
    bool ConnectStream();
    // Its lock held: gives the server what the source has of what it asks
    // for, and asks again shortly while a stream waits for its decoder.
    void Fill();
    // Its lock held: asks the server where it plays, and again later, from
    // soon again when its stream has `changed`.
    void AskTiming(bool changed);
    // Its lock held, on the client's thread: the connection or the stream
    // failed (`what`). Lost from then on; after the open, standard error is
    // told why, once for both (a failure during the open is the open's to tell).
    void Failed(const char* what);
    // Its lock held: the stream could not be `what` ("corked", say); standard
    // error is told why, unless the output is lost, which has said its own.
    void Refused(const char* what);
    // Its lock held: lets go of an asking of the server, true; false, having
    // said why, when it could not be made (`what` as for Refused).
    bool Asked(pa_operation* operation, const char* what);
    // Its lock held: `event` calls `callback` `after` from now, made the first time.
    void Schedule(pa_time_event*& event, pa_usec_t after, pa_time_event_cb_t callback);
    // Its lock held, or its thread stopped: sets the stream's callbacks
    // (`on`), or clears them before the stream is let go.
    void Listen(bool on);

    SoundSource& m_source;
    const std::function<void(std::uint32_t)> m_onVolume;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    pa_stream* m_stream = nullptr;
    pa_time_event* m_retry = nullptr;  // guarded by the client's lock
    pa_time_event* m_timing = nullptr; // guarded by the client's lock
    pa_usec_t m_timingUsec = 0;        // guarded by the client's lock: until the next asking
    bool m_running = false;            // guarded by the client's lock
    bool m_opened = false;             // guarded by the client's lock: Open succeeded
    bool m_pipeWire = false;           // guarded by the client's lock: the server is PipeWire's
    // Guarded by the client's lock: the stream's volume at the server as last
    // set or told (kept over a reopen, so that a lost server's stream comes
    // back at it); the askings of it made and answered, and how many had been
    // made at the player's last setting: an answer to one of those is older
    // than the setting and left alone.
    pa_cvolume m_serverVolume{};
    bool m_serverVolumeKnown = false;
    std::uint64_t m_volumeAskings = 0;
    std::uint64_t m_volumeAnswers = 0;
    std::uint64_t m_askingsWhenSet = 0;
    // Guarded by the client's lock: frames queued when the server last told,
    // frames written to the stream since it opened, and of those the ones
    // written by the time it last told.
    std::uint64_t m_queued = 0;
    std::uint64_t m_handed = 0;
    std::uint64_t m_handedWhenTold = 0;
    // The connection or the stream failed (set on the client's thread, under
    // its lock); after the open, the server went.
    std::atomic<bool> m_lost{false};
};
