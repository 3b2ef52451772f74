#include "platform/engine/pulse_output.h"

#include "platform/audio_engine.h"
#include "platform/engine/failure_note.h"
#include "platform/engine/server_queue.h"
#include "platform/engine/server_volume.h"

#include <pulse/rtclock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The sink's latency asked of PulseAudio itself: 10 ms. Its sink renders that
// far ahead, and what it has rendered is heard after a cork or a flush.
constexpr pa_usec_t kPulseSinkUsec = 10'000;
// The latency asked of PipeWire: 2048 frames, its graph's largest quantum at
// 48 kHz as a desktop runs it (power-minded players ask as much, or more). The
// graph runs at the smallest any client asks, so 10 ms would wake the server
// and every client in it in 5 ms quanta; at this, some 23 times a second. A
// cork or a flush still takes effect within one quantum.
constexpr pa_usec_t kPipeWireSinkUsec = 2048ull * 1'000'000 / kOutputRate;
// How much of the server's queue must have played before it asks for more:
// what is left of the queue after the sink's latency, twice over, halved
// (0.64 s on PulseAudio, 0.6 s on PipeWire: less than a stream keeps
// decoded), so that the client's thread is asked about one and a half times a
// second. Each request wakes it twice (PipeWire sends a message's header and
// its body apart). Both servers take the sink's latency as half of what the
// queue holds beyond twice the request.
constexpr pa_usec_t RequestUsec(pa_usec_t sinkUsec) { return (kServerQueueUsec - 2 * sinkUsec) / 2; }
// The server is asked where it plays at once after every change of its
// stream (a start, a cork, a flush, an underrun, a move, its sink suspended
// or resumed), then again after 10 ms, twice as long each time up to every
// 5 s, as the play head settles.
// The client library's own asking settles at every 1.5 s, three wake-ups each:
// with it the thread would wake more than four times a second while playing,
// and on while paused. Between answers the play head is told from the last one
// by the clock, which a sound card's own follows to a millisecond in 5 s.
constexpr pa_usec_t kFirstTimingUsec = 10'000;
constexpr pa_usec_t kLastTimingUsec = 5'000'000;
// After a start, a flush or an underrun the server plays once this much is
// there (about what a stream has decoded when it starts), not only once the
// queue is full again; a sound shorter than that is started by hand.
constexpr pa_usec_t kPrebufferUsec = 90'000;
// While a playing stream waits for its decoder (its start, a seek), the
// server is given its sound this soon after it is decoded.
constexpr pa_usec_t kRetryUsec = 10'000;
// Silence written after the last stream's end, so that its last frames pass
// whatever the server holds back (PipeWire keeps a remainder shorter than its
// processing quantum unplayed, and a start threshold keeps a short one): its
// end is then heard and told. More than a quantum, about the start threshold.
constexpr std::uint32_t kEndSilenceFrames = std::uint32_t(kPrebufferUsec * kOutputRate / 1'000'000);

constexpr pa_sample_spec kSpec{PA_SAMPLE_S16NE, kOutputRate, std::uint8_t(kOutputChannels)};

// The name, icon and role that the sound settings show for the player.
constexpr char kClientName[] = "Лирван";
constexpr char kIconName[] = "lirvan1";

// The client's lock held: waits until what `state` reads is `ready` (true)
// or has failed, as `good` tells (false).
template <typename State, typename Read>
bool WaitUntilReady(pa_threaded_mainloop* loop, Read state, State ready, int (*good)(State))
{
    for (;;) {
        const State now = state();
        if (now == ready) return true;
        if (!good(now)) return false;
        pa_threaded_mainloop_wait(loop);
    }
}

// Why the server could not be used, said once while it stays so.
FailureNote g_serverNote;

pa_cvolume VolumeOf(std::uint32_t volume)
{
    pa_cvolume channels;
    pa_cvolume_set(&channels, kOutputChannels, ServerVolumeOf(volume));
    return channels;
}

} // namespace

PulseOutput::~PulseOutput() { Close(); }

void PulseOutput::OnContextState(pa_context* context, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        output.Failed("the connection to the sound server broke");
    pa_threaded_mainloop_signal(output.m_loop, 0);
}

void PulseOutput::OnStreamState(pa_stream* stream, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        output.Failed("the sound server ended the playback stream");
    pa_threaded_mainloop_signal(output.m_loop, 0);
}

void PulseOutput::Failed(const char* what)
{
    // The stream fails with its connection: only the first failure says why,
    // and before the keeper can see the loss and say its own line.
    if (Lost()) return;
    if (m_opened) g_serverNote.Say(std::string(what) + ": " + pa_strerror(pa_context_errno(m_context)));
    m_lost.store(true, std::memory_order_release);
}

void PulseOutput::Refused(const char* what)
{
    if (Lost()) return;
    g_serverNote.Say(std::string("the sound server's stream could not be ") + what + ": " +
                     pa_strerror(pa_context_errno(m_context)));
}

bool PulseOutput::Asked(pa_operation* operation, const char* what)
{
    if (!operation) {
        Refused(what);
        return false;
    }
    pa_operation_unref(operation);
    return true;
}

void PulseOutput::Schedule(pa_time_event*& event, pa_usec_t after, pa_time_event_cb_t callback)
{
    const pa_usec_t when = pa_rtclock_now() + after;
    if (event)
        pa_context_rttime_restart(m_context, event, when);
    else
        event = pa_context_rttime_new(m_context, when, callback, this);
}

void PulseOutput::Listen(bool on)
{
    pa_stream_set_state_callback(m_stream, on ? &PulseOutput::OnStreamState : nullptr, this);
    pa_stream_set_write_callback(m_stream, on ? &PulseOutput::OnWritable : nullptr, this);
    // Every change of the stream that moves where it plays.
    for (auto set : {pa_stream_set_started_callback, pa_stream_set_underflow_callback,
                     pa_stream_set_moved_callback, pa_stream_set_suspended_callback})
        set(m_stream, on ? &PulseOutput::OnChanged : nullptr, this);
}

void PulseOutput::OnWritable(pa_stream*, std::size_t, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    // Asked while paused (the first request comes before the stream runs):
    // answered when it runs, so that nothing is taken from the streams early.
    if (output.m_running) output.Fill();
}

void PulseOutput::OnRetry(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    if (output.m_running) output.Fill();
}

void PulseOutput::OnChanged(pa_stream*, void* self) { static_cast<PulseOutput*>(self)->AskTiming(true); }

void PulseOutput::OnTiming(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    static_cast<PulseOutput*>(self)->AskTiming(false);
}

void PulseOutput::OnServerInfo(pa_context*, const pa_server_info* info, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    output.m_pipeWire = info && info->server_name && std::strstr(info->server_name, "PipeWire");
    pa_threaded_mainloop_signal(output.m_loop, 0);
}

void PulseOutput::OnServerEvent(pa_context*, pa_subscription_event_type_t type, std::uint32_t index,
                                void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    if ((type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_CHANGE && output.m_stream &&
        index == pa_stream_get_index(output.m_stream))
        output.AskVolume();
}

void PulseOutput::AskVolume()
{
    if (Asked(pa_context_get_sink_input_info(m_context, pa_stream_get_index(m_stream),
                                             &PulseOutput::OnStreamInfo, this),
              "asked its volume"))
        ++m_volumeAskings;
}

void PulseOutput::OnStreamInfo(pa_context*, const pa_sink_input_info* info, int last, void* self)
{
    auto& output = *static_cast<PulseOutput*>(self);
    // Answers come in the order asked; one asked before the player's last
    // setting is older than it (that setting's own change event asks again).
    if (last != 0) {
        ++output.m_volumeAnswers;
        return;
    }
    if (!info || output.m_volumeAnswers + 1 <= output.m_askingsWhenSet) return;
    output.m_serverVolume = info->volume;
    output.m_serverVolumeKnown = true;
    const std::uint32_t volume = PlayerVolumeOf(pa_cvolume_max(&info->volume));
    if (volume != output.m_source.Volume() && output.m_onVolume) output.m_onVolume(volume);
}

void PulseOutput::AskTiming(bool changed)
{
    if (changed) m_timingUsec = kFirstTimingUsec;
    Asked(pa_stream_update_timing_info(m_stream, nullptr, nullptr), "asked where it plays");
    // Paused, the play head stays where it settled: the asking ends there.
    if (!m_running && m_timingUsec >= kLastTimingUsec) return;
    Schedule(m_timing, m_timingUsec, &PulseOutput::OnTiming);
    m_timingUsec = std::min(m_timingUsec * 2, kLastTimingUsec);
}

bool PulseOutput::Open()
{
    if (m_stream) return true;
    m_lost.store(false, std::memory_order_relaxed);
    m_running = false;
    m_queued = m_handed = m_handedWhenTold = 0;
    m_loop = pa_threaded_mainloop_new();
    if (!m_loop) return false;
    // Named so that a look at the player's threads tells it from the others.
    pa_threaded_mainloop_set_name(m_loop, "lirvan-output");
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, kClientName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, kIconName);
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
    m_context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_loop), kClientName, properties);
    pa_proplist_free(properties);
    bool opened = m_context != nullptr;
    if (opened) {
        pa_context_set_state_callback(m_context, &PulseOutput::OnContextState, this);
        opened = pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) == 0 &&
            pa_threaded_mainloop_start(m_loop) == 0;
    }
    std::string why = "the sound server cannot be reached";
    if (m_context) {
        pa_threaded_mainloop_lock(m_loop);
        const auto context = [this] { return pa_context_get_state(m_context); };
        const auto stream = [this] { return pa_stream_get_state(m_stream); };
        opened = opened && WaitUntilReady(m_loop, context, PA_CONTEXT_READY, PA_CONTEXT_IS_GOOD);
        if (opened) {
            // Which server it is decides the latency asked.
            m_pipeWire = false;
            if (pa_operation* asking =
                    pa_context_get_server_info(m_context, &PulseOutput::OnServerInfo, this)) {
                while (pa_operation_get_state(asking) == PA_OPERATION_RUNNING)
                    pa_threaded_mainloop_wait(m_loop);
                pa_operation_unref(asking);
            }
            why = "the sound server refused a playback stream";
            opened = ConnectStream() && WaitUntilReady(m_loop, stream, PA_STREAM_READY, PA_STREAM_IS_GOOD);
        }
        if (opened) {
            // The desktop's mixer's changes of the stream's volume are followed.
            pa_context_set_subscribe_callback(m_context, &PulseOutput::OnServerEvent, this);
            Asked(pa_context_subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr),
                  "followed");
            AskVolume();
            AskTiming(true);
            m_opened = true;
        } else {
            // Read under the lock: the client's thread may be running.
            why += std::string(": ") + pa_strerror(pa_context_errno(m_context));
        }
        pa_threaded_mainloop_unlock(m_loop);
    }
    if (!opened) {
        Close();
        g_serverNote.Say(why);
    } else {
        g_serverNote.Clear();
    }
    return opened;
}

bool PulseOutput::ConnectStream()
{
    m_stream = pa_stream_new(m_context, kClientName, &kSpec, nullptr);
    if (!m_stream) return false;
    Listen(true);
    pa_buffer_attr attributes{};
    attributes.maxlength = std::uint32_t(-1);
    attributes.tlength = std::uint32_t(pa_usec_to_bytes(kServerQueueUsec, &kSpec));
    attributes.prebuf = std::uint32_t(pa_usec_to_bytes(kPrebufferUsec, &kSpec));
    attributes.minreq =
        std::uint32_t(pa_usec_to_bytes(RequestUsec(m_pipeWire ? kPipeWireSinkUsec : kPulseSinkUsec), &kSpec));
    attributes.fragsize = std::uint32_t(-1);
    // Corked until the first run, so that the server plays nothing before it;
    // the sink asked for the latency the queue leaves it.
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    // The volume the server's last stream had, when it is still the player's
    // (a reopen after the server went), so that its mixer's setting stays.
    const std::uint32_t player = m_source.Volume();
    if (!m_serverVolumeKnown || PlayerVolumeOf(pa_cvolume_max(&m_serverVolume)) != player)
        m_serverVolume = VolumeOf(player);
    m_serverVolumeKnown = true;
    return pa_stream_connect_playback(m_stream, nullptr, &attributes, flags, &m_serverVolume, nullptr) == 0;
}

void PulseOutput::Close()
{
    // Stopped first, so that no callback runs while the rest is let go.
    if (m_loop) pa_threaded_mainloop_stop(m_loop);
    for (pa_time_event** event : {&m_retry, &m_timing}) {
        if (*event) pa_threaded_mainloop_get_api(m_loop)->time_free(*event);
        *event = nullptr;
    }
    if (m_stream) {
        Listen(false);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
        m_stream = nullptr;
    }
    if (m_context) {
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop) {
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }
    m_queued = m_handed = m_handedWhenTold = 0;
    m_volumeAskings = m_volumeAnswers = m_askingsWhenSet = 0;
    m_opened = false;
}

void PulseOutput::Run(bool running)
{
    if (!m_stream) return;
    pa_threaded_mainloop_lock(m_loop);
    m_running = running;
    // Corked, the server plays nothing more and keeps what is queued.
    Asked(pa_stream_cork(m_stream, running ? 0 : 1, nullptr, nullptr), running ? "uncorked" : "corked");
    AskTiming(true);
    // What the server asked for while paused is answered now.
    if (running) Fill();
    pa_threaded_mainloop_unlock(m_loop);
}

std::uint64_t PulseOutput::Queued()
{
    if (!m_stream) return 0;
    pa_threaded_mainloop_lock(m_loop);
    // Told from the server's last timing update, which the client library
    // keeps up to date with what is written since: what its queue and its sink
    // hold then, less what has played since if it was playing, or if its
    // queue had run dry and only the sink still held some. (The library's own
    // interpolation runs on while the server has not begun.)
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream);
    if (timing && !timing->write_index_corrupt && !timing->read_index_corrupt) {
        const std::int64_t bytes = std::max<std::int64_t>(timing->write_index - timing->read_index, 0);
        std::int64_t usec = std::int64_t(pa_bytes_to_usec(std::uint64_t(bytes), &kSpec)) + timing->sink_usec;
        if (timing->playing || bytes == 0) usec -= std::int64_t(pa_timeval_age(&timing->timestamp));
        m_queued = std::uint64_t(std::max<std::int64_t>(usec, 0)) * kOutputRate / 1'000'000;
        m_handedWhenTold = m_handed;
    }
    // Until the server tells again (after the open, a cork or a flush), what
    // was written since it last told is taken as queued whole: the play head
    // waits for the server rather than running ahead of the sound.
    const std::uint64_t queued = m_queued + (m_handed - m_handedWhenTold);
    pa_threaded_mainloop_unlock(m_loop);
    return queued;
}

void PulseOutput::Refill(bool flush)
{
    if (!m_stream) return;
    pa_threaded_mainloop_lock(m_loop);
    if (flush) {
        Asked(pa_stream_flush(m_stream, nullptr, nullptr), "flushed");
        // Nothing queued at the server is heard any more.
        m_queued = 0;
        m_handedWhenTold = m_handed;
        AskTiming(true);
    }
    if (m_running) Fill();
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::SetVolume(std::uint32_t volume)
{
    if (!m_stream) return;
    pa_threaded_mainloop_lock(m_loop);
    // The same volume is not set again: the mixer's finer setting (or its
    // balance) stays when the player's volume did not change.
    if (!m_serverVolumeKnown || PlayerVolumeOf(pa_cvolume_max(&m_serverVolume)) != volume) {
        m_serverVolume = VolumeOf(volume);
        m_serverVolumeKnown = true;
        m_askingsWhenSet = m_volumeAskings;
        if (pa_stream_get_state(m_stream) == PA_STREAM_READY)
            Asked(pa_context_set_sink_input_volume(m_context, pa_stream_get_index(m_stream), &m_serverVolume,
                                                   nullptr, nullptr),
                  "given its volume");
    }
    pa_threaded_mainloop_unlock(m_loop);
}

void PulseOutput::Fill()
{
    std::size_t wanted = pa_stream_writable_size(m_stream);
    if (wanted == std::size_t(-1)) return;
    bool starved = false;
    while (wanted >= kBytesPerFrame) {
        void* data = nullptr;
        std::size_t size = wanted;
        if (pa_stream_begin_write(m_stream, &data, &size) < 0 || !data) {
            Refused("written to");
            return;
        }
        size -= size % kBytesPerFrame;
        const SoundSource::Mixed mixed = size == 0
            ? SoundSource::Mixed{}
            : m_source.Mix(static_cast<std::int16_t*>(data), std::uint32_t(size / kBytesPerFrame),
                           SoundSource::Fill::kReady, false);
        starved = mixed.starved;
        std::size_t bytes = std::size_t(mixed.frames) * kBytesPerFrame;
        if (mixed.ended && !starved && bytes < size) {
            // A stream ended and nothing follows it: silence does, and counts
            // as mixed, so that the play head reaches the end.
            const auto rest = std::uint32_t((size - bytes) / kBytesPerFrame);
            const SoundSource::Mixed silence =
                m_source.Mix(static_cast<std::int16_t*>(data) + bytes / sizeof(std::int16_t),
                             std::min(rest, kEndSilenceFrames), SoundSource::Fill::kWhole, false);
            bytes += std::size_t(silence.frames) * kBytesPerFrame;
        }
        if (bytes == 0) {
            pa_stream_cancel_write(m_stream);
            break;
        }
        if (pa_stream_write(m_stream, data, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            Refused("written to");
            return;
        }
        m_handed += bytes / kBytesPerFrame;
        wanted -= bytes;
        if (bytes < size) break;
    }
    if (!starved) {
        // Less than the server asked for, and no playing stream waits for its
        // decoder (the last one ended, or none plays): what is queued plays
        // even if it is less than the server waits for before it starts.
        if (wanted > 0 && Asked(pa_stream_trigger(m_stream, nullptr, nullptr), "started")) AskTiming(true);
        return;
    }
    Schedule(m_retry, kRetryUsec, &PulseOutput::OnRetry);
}
