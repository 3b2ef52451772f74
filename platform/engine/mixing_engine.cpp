#include "platform/engine/mixing_engine.h"

#include "platform/engine/decoder.h"
#include "platform/engine/image_range.h"
#include "platform/engine/station_address.h"
#include "platform/engine/stream.h"
#include "platform/regular_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

// The spectrum is taken over the stream's sample history and gives the
// engine's spectrum values.
static_assert(Spectrum::kSamples == SampleHistory::kSize);
static_assert(Spectrum::kBins == static_cast<std::size_t>(kSpectrumValues));

namespace {

// The file, or its stretch given in bytes of decoded audio, in frames.
TrackSource SourceOf(const char* path, std::uint64_t offset, std::uint64_t length)
{
    return {path, {offset / kBytesPerFrame, length ? (offset + length) / kBytesPerFrame : 0}};
}

// A gain outside 0..kMaxStreamGain (or not a number) is no gain.
float StreamGainOf(float gain) { return gain >= 0.0f && gain <= kMaxStreamGain ? gain : 1.0f; }

} // namespace

MixingEngine::MixingEngine() = default;

MixingEngine::~MixingEngine()
{
    std::unique_ptr<OutputKeeper> keeper;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        keeper = std::move(m_keeper);
    }
    keeper.reset(); // joins its thread, which may be waiting for the lock
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [handle, stream] : m_streams) m_mixer.Detach(stream.get());
    // The hand-over, then the streams, go as members do.
}

bool MixingEngine::AudioInit()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keeper) m_keeper = std::make_unique<OutputKeeper>(m_output, [this] { return AnyPlaying(); });
    return true;
}

std::unique_ptr<Stream> MixingEngine::Open(const TrackSource& source, float gain)
{
    const char* path = source.path.c_str();
    // A station connects on its stream's thread, once it is meant to play.
    if (IsStationUrl(source.path)) {
        if (!IsWellFormedStationAddress(source.path) || source.range != ImageRange{}) {
            m_openNote.Say(std::string("cannot play \"") + path + "\": not a station's address");
            return nullptr;
        }
        std::unique_ptr<Decoder> decoder = OpenDecoder(path);
        return decoder ? std::make_unique<Stream>(std::move(decoder), gain) : nullptr;
    }
    // Anything but a regular file (a named pipe, a device) could block the open.
    if (!IsRegularFile(path)) {
        struct stat status { };
        const bool there = ::stat(path, &status) == 0;
        m_openNote.Say(std::string("cannot play \"") + path +
                       "\": " + (there ? "not a regular file" : std::strerror(errno)));
        return nullptr;
    }
    // A decoder that refuses the file, or a module that did not load, says why itself.
    std::unique_ptr<Decoder> decoder = OpenDecoder(path);
    if (decoder && source.range != ImageRange{}) {
        decoder = ImageRangeDecoder::Open(std::move(decoder), source.path, source.range);
        if (!decoder)
            m_openNote.Say(std::string("cannot play \"") + path + "\": the track lies past its end");
    }
    return decoder ? std::make_unique<Stream>(std::move(decoder), gain) : nullptr;
}

HSTREAM MixingEngine::AudioStreamCreateFile(const char* path, std::uint64_t offset, std::uint64_t length,
                                            float gain)
{
    if (!path) return 0;
    const TrackSource source = SourceOf(path, offset, length);
    gain = StreamGainOf(gain);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_keeper || m_lastHandle == std::numeric_limits<HSTREAM>::max()) return 0;
        if (std::unique_ptr<Stream> ahead = m_handOver.Claim(source, m_output.Head())) {
            ahead->SetGain(gain); // as prepared, unless the tags changed since
            const HSTREAM handle = ++m_lastHandle;
            m_streams.emplace(handle, std::move(ahead));
            return handle;
        }
    }
    // Opening reads the file; other calls need not wait for it.
    std::unique_ptr<Stream> stream = Open(source, gain);
    if (!stream) return 0;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keeper || m_lastHandle == std::numeric_limits<HSTREAM>::max()) return 0;
    if (!m_mixer.Attach(stream.get())) return 0;
    const HSTREAM handle = ++m_lastHandle;
    m_streams.emplace(handle, std::move(stream));
    m_keeper->Retry();
    return handle;
}

bool MixingEngine::AudioPrepareNext(const char* path, std::uint64_t offset, std::uint64_t length, float gain)
{
    const TrackSource source = SourceOf(path ? path : "", offset, length);
    gain = StreamGainOf(gain);
    std::unique_ptr<Decoder> following;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_keeper) return false;
        if (m_handOver.KeepPrepared(source, gain)) return true;
        // A station never ends by itself, so nothing follows it gaplessly,
        // and one prepared would connect for nothing.
        if (source.path.empty() || IsStationUrl(source.path)) return false;
        following = Following(source);
    }
    // The next track of the image being played goes on with its decoder;
    // any other is opened (reading the file, so the lock is not held).
    std::unique_ptr<Stream> stream =
        following ? std::make_unique<Stream>(std::move(following), gain) : Open(source, gain);
    if (!stream) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keeper) return false;
    return m_handOver.Prepare(source, std::move(stream));
}

std::unique_ptr<Decoder> MixingEngine::Following(const TrackSource& source)
{
    Stream* before = m_handOver.Followed();
    auto* image = before ? dynamic_cast<ImageRangeDecoder*>(&before->TrackDecoder()) : nullptr;
    if (!image || !image->IsFollowedBy(source.path, source.range)) return nullptr;
    return ImageRangeDecoder::Following(*image, source.range);
}

Stream* MixingEngine::Find(HSTREAM handle)
{
    const auto found = m_streams.find(handle);
    return found == m_streams.end() ? nullptr : found->second.get();
}

bool MixingEngine::AudioStreamFree(HSTREAM handle)
{
    std::unique_ptr<Stream> freed;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_streams.find(handle);
        if (found == m_streams.end()) return false;
        freed = std::move(found->second);
        m_streams.erase(found);
        m_handOver.Freed(*freed);
        m_mixer.Detach(freed.get());
        m_keeper->Wake();
    }
    return true; // `freed` joins its decoder thread on the way out
}

bool MixingEngine::Steer(HSTREAM handle, void (Stream::*command)(), bool plays)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    if (!stream) return false;
    const bool sounding = stream->Sounding(m_output.Head());
    // A station played again goes on live: what it had decoded is dropped
    // (and its decoder, told it is not meant to play, closes its connection
    // at a pause or a stop). Its position goes on from what was heard.
    const bool restarts = stream->IsStation() && (!plays || stream->Started());
    if (restarts && plays) stream->SetPosition(stream->PositionFrames(m_output.Head()));
    (stream->*command)();
    if (restarts && !plays) stream->SetPosition(stream->PositionFrames(m_output.Head()));
    if (plays) {
        m_handOver.Played(*stream);
        // A stream that starts anew (a station too, live again) is heard at
        // once, not after what is queued; one still heard (paused, or mixed
        // to its end and its last frames queued, as a short track handed back
        // at an advance) goes on.
        m_output.Refill(!sounding || restarts);
        m_keeper->Retry();
    } else {
        m_handOver.Halted(*stream);
        // A stop leaves nothing of the stream to be heard; a pause is the
        // keeper's, which corks the output and keeps what is queued.
        if (command == &Stream::Stop && sounding) m_output.Refill(true);
        m_keeper->Wake();
    }
    return true;
}

bool MixingEngine::AnyPlaying()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handOver.AnyPlaying(m_output.Head());
}

void MixingEngine::QueueLost(std::uint64_t head)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [handle, stream] : m_streams)
        if (stream->IsActive()) stream->SetPosition(stream->PositionFrames(head));
    m_handOver.QueueLost(head);
    m_mixer.Rewind(head);
}

bool MixingEngine::AudioPlay(HSTREAM handle) { return Steer(handle, &Stream::Play, true); }

bool MixingEngine::AudioPause(HSTREAM handle) { return Steer(handle, &Stream::Pause, false); }

bool MixingEngine::AudioStop(HSTREAM handle) { return Steer(handle, &Stream::Stop, false); }

std::uint32_t MixingEngine::AudioIsActive(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    return stream && stream->Sounding(m_output.Head()) ? 1 : 0;
}

std::uint64_t MixingEngine::AudioGetLength(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    return stream ? stream->LengthFrames() * kBytesPerFrame : 0;
}

std::uint64_t MixingEngine::AudioGetPosition(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    if (!stream) return 0;
    // A header's length can fall a little short of the decoded audio; the
    // position never runs past the length the caller was given.
    std::uint64_t frames = stream->PositionFrames(m_output.Head());
    if (stream->LengthFrames() > 0) frames = std::min(frames, stream->LengthFrames());
    return frames * kBytesPerFrame;
}

bool MixingEngine::AudioSetPosition(HSTREAM handle, std::uint64_t position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    const std::uint64_t frame = position / kBytesPerFrame;
    // A station is heard live, never elsewhere.
    if (!stream || stream->IsStation() || (stream->LengthFrames() > 0 && frame > stream->LengthFrames()))
        return false;
    const bool sounding = stream->Sounding(m_output.Head());
    stream->SetPosition(frame);
    // Nothing of the old place is heard after the seek. A stream mixed to its
    // end whose last frames are still heard plays on from the new place.
    if (sounding && !stream->IsActive()) stream->Play();
    if (sounding) m_output.Refill(true);
    return true;
}

std::uint32_t MixingEngine::AudioGetData(HSTREAM handle, void* buffer, std::uint32_t request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    if (!stream || !buffer || request != kAudioDataFft2048) return kAudioDataError;
    float samples[Spectrum::kSamples];
    stream->CopyHistory(m_output.Head(), samples);
    m_spectrum.Compute(samples, static_cast<float*>(buffer));
    return kSpectrumValues * sizeof(float);
}

std::uint32_t MixingEngine::AudioGetVolume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keeper ? m_mixer.Volume() : kAudioVolumeUnknown;
}

bool MixingEngine::AudioSetVolume(std::uint32_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_keeper || volume > 100) return false;
    // The server's first: an answer of its about an older volume, come in
    // between, is then overwritten here rather than kept.
    m_output.SetVolume(volume);
    m_mixer.SetVolume(volume);
    return true;
}

std::unique_ptr<AudioEngine> CreateSystemAudioEngine() { return std::make_unique<MixingEngine>(); }

StationWords MixingEngine::AudioGetStationWords(HSTREAM handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Stream* stream = Find(handle);
    // Files have no words of their own to tell.
    if (!stream || !stream->IsStation()) return {};
    return stream->TrackDecoder().WordsAt(stream->PositionFrames(m_output.Head()));
}
