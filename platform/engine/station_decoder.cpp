#include "platform/engine/station_decoder.h"

#include "platform/engine/ffmpeg_decoder.h"
#include "platform/engine/icy_metadata.h"
#include "platform/engine/station_overlap.h"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace {

// A station that has not answered (connected and sent its headers) by then,
// or not given sound this long after it was first asked, is given up on; a
// refusal is known at once.
constexpr double kAnswerSeconds = 10;
// A connection that sends nothing for this long is taken as dropped.
constexpr double kSilentSeconds = 10;
// Retries after a failed attempt: half a second, growing by half each time
// (a short outage is heard again within a second or two of its end), up to
// every 10 s.
constexpr double kFirstRetrySeconds = 0.5;
constexpr double kRetryGrowth = 1.5;
constexpr double kLongestRetrySeconds = 10;
// What the decoder reads at a time: small, so that a song is noted within a
// few milliseconds of its sound's bytes (the decoder holds this much unread).
constexpr int kReaderBuffer = 2048;
// Bytes read from the connection at a time.
constexpr int kChunk = 4096;
// The new connection's first bytes matched against the old one's last: Icecast
// bursts 64 KiB by default; a larger tail also covers stations that burst more.
constexpr std::size_t kFreshBytes = 4096;
constexpr std::size_t kTailBytes = 512 * 1024;
// Songs remembered for the sound still to be heard; a station changes its
// song every few minutes, so a handful covers seconds of buffer.
constexpr std::size_t kSongsKept = 16;

// Why a station that never sounded gave no sound, said once for an address
// that is tried again.
FailureNote g_openNote;

std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string ErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// A string option of the connection's protocol (http's), or empty.
std::string ProtocolOption(AVIOContext* connection, const char* name)
{
    std::uint8_t* value = nullptr;
    if (av_opt_get(connection, name, AV_OPT_SEARCH_CHILDREN, &value) < 0 || !value) return {};
    std::string text(reinterpret_cast<const char*>(value));
    av_free(value);
    return text;
}

} // namespace

StationDecoder::StationDecoder(std::string address) : m_address(std::move(address)) { }

StationDecoder::~StationDecoder()
{
    CloseDecoder();
    Disconnect();
}

void StationDecoder::CloseDecoder()
{
    m_decoder.reset();
    if (m_reader) av_freep(&m_reader->buffer);
    avio_context_free(&m_reader);
}

void StationDecoder::SetPlaying(bool playing)
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_playing.store(playing, std::memory_order_release);
    }
    m_wake.notify_all();
}

void StationDecoder::Interrupt()
{
    {
        std::lock_guard<std::mutex> lock(m_waitMutex);
        m_quit.store(true, std::memory_order_release);
    }
    m_wake.notify_all();
}

StationWords StationDecoder::WordsAt(std::uint64_t frame) const
{
    std::lock_guard<std::mutex> lock(m_wordsMutex);
    StationWords words{m_name, {}};
    for (const Song& song : m_songs)
        if (song.frame <= frame) words.song = song.song;
    return words;
}

int StationDecoder::Interrupted(void* self)
{
    auto* station = static_cast<StationDecoder*>(self);
    if (station->m_quit.load(std::memory_order_acquire) ||
        !station->m_playing.load(std::memory_order_acquire))
        return 1;
    const std::int64_t deadline = station->m_deadline.load(std::memory_order_relaxed);
    return deadline != 0 && Now() > deadline ? 1 : 0;
}

void StationDecoder::SetDeadline(double seconds)
{
    m_deadline.store(seconds > 0 ? Now() + std::int64_t(seconds * 1e9) : 0, std::memory_order_relaxed);
}

std::uint32_t StationDecoder::Read(std::int16_t* out, std::uint32_t frames)
{
    if (m_ended) return 0;
    if (!m_decoder) {
        if (!m_reader) {
            auto* buffer = static_cast<std::uint8_t*>(av_malloc(kReaderBuffer));
            m_reader = buffer
                ? avio_alloc_context(buffer, kReaderBuffer, 0, this, &ReadPacket, nullptr, nullptr)
                : nullptr;
            if (!m_reader) av_free(buffer);
        }
        m_decoder = m_reader ? FfmpegDecoder::Open(m_reader) : nullptr;
        if (!m_decoder) {
            // A connection that failed has said why; one that came with no sound has not.
            if (!m_quit.load(std::memory_order_acquire) && !m_saidWhy)
                g_openNote.Say("cannot play \"" + m_address +
                               "\": the station sends no sound that FFmpeg plays");
            m_ended = true;
            Disconnect();
            return 0;
        }
        m_sounded = true;
        g_openNote.Clear();
    }
    const std::uint32_t done = m_decoder->Read(out, frames);
    m_frame += done;
    if (done < frames) {
        m_ended = true;
        Disconnect();
    }
    return done;
}

bool StationDecoder::Seek(std::uint64_t frame)
{
    m_frame = frame;
    if (!m_playing.load(std::memory_order_acquire)) {
        // Paused or stopped: what was read ahead, down to the decoder's own
        // few bytes, is stale by the time it plays again, which goes on live
        // from a new connection and a new decoder.
        Disconnect();
        CloseDecoder();
        m_ready.clear();
        m_readyOffset = 0;
        m_handed = m_kept;
    }
    // Songs of the sound dropped with the stream's buffer are told again by
    // the connection that brings it back.
    {
        std::lock_guard<std::mutex> lock(m_wordsMutex);
        while (m_songs.size() > 1 && m_songs.back().frame > frame) m_songs.pop_back();
    }
    return !m_ended;
}

int StationDecoder::ReadPacket(void* self, std::uint8_t* buffer, int size)
{
    return static_cast<StationDecoder*>(self)->ReadBytes(buffer, size);
}

int StationDecoder::ReadBytes(std::uint8_t* buffer, int size)
{
    while (m_readyOffset == m_ready.size()) {
        m_ready.clear();
        m_readyOffset = 0;
        // Once given up, for good: FFmpeg may ask again after an end.
        if (m_ended || !Fetch()) {
            m_ended = true;
            return m_quit.load(std::memory_order_acquire) ? AVERROR_EXIT : AVERROR_EOF;
        }
    }
    NoteSongsReached();
    const std::size_t n = std::min(std::size_t(size), m_ready.size() - m_readyOffset);
    std::memcpy(buffer, m_ready.data() + m_readyOffset, n);
    m_readyOffset += n;
    m_handed += n;
    return int(n);
}

bool StationDecoder::Fetch()
{
    if (m_quit.load(std::memory_order_acquire)) return false;
    if (!m_playing.load(std::memory_order_acquire)) {
        Disconnect();
        std::unique_lock<std::mutex> lock(m_waitMutex);
        m_wake.wait(lock, [&] { return m_quit.load() || m_playing.load(); });
        return !m_quit.load();
    }
    if (!m_connection) return Reconnect();
    // A station that answers but never gives sound is not waited on for ever.
    if (!m_sounded && std::chrono::steady_clock::now() > m_firstSoundBy) {
        g_openNote.Say("cannot play \"" + m_address + "\": no sound within " +
                       std::to_string(int(kAnswerSeconds)) + " s");
        m_saidWhy = true;
        return false;
    }
    char chunk[kChunk];
    SetDeadline(
        m_sounded
            ? kSilentSeconds
            : std::max(
                  0.001,
                  std::chrono::duration<double>(m_firstSoundBy - std::chrono::steady_clock::now()).count()));
    const int got = avio_read_partial(m_connection, reinterpret_cast<std::uint8_t*>(chunk), kChunk);
    SetDeadline(0);
    if (got > 0) {
        NoteMetadata();
        Take(chunk, std::size_t(got));
        return true;
    }
    Disconnect();
    if (m_quit.load(std::memory_order_acquire)) return false;
    if (!m_playing.load(std::memory_order_acquire)) return true;
    // Dropped: tried again at once (Reconnect, on the next Fetch).
    return m_sounded;
}

bool StationDecoder::Reconnect()
{
    for (;;) {
        std::string cause;
        if (Connect(cause)) {
            if (m_away) m_note.Say("station \"" + m_address + "\" is back");
            m_away = false;
            m_failures = 0;
            return true;
        }
        if (m_quit.load(std::memory_order_acquire)) return false;
        if (!m_playing.load(std::memory_order_acquire)) return true;
        if (!m_sounded) {
            g_openNote.Say("cannot play \"" + m_address + "\": " + cause);
            m_saidWhy = true;
            return false;
        }
        if (!m_away) m_note.Say("station \"" + m_address + "\" is unreachable: " + cause);
        m_away = true;
        Rest(std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::pow(kRetryGrowth, m_failures++)));
        if (m_quit.load(std::memory_order_acquire)) return false;
        if (!m_playing.load(std::memory_order_acquire)) return true;
    }
}

bool StationDecoder::Resolve(std::string& cause)
{
    // The C library's resolver cannot be interrupted, and a name server that
    // does not answer keeps it for many seconds: it runs on a thread of its
    // own, left to end by itself when the stream goes first. What it learns
    // is then in the resolver's caches for FFmpeg's own lookup.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int error = 0;
    };
    char host[1024] = {};
    av_url_split(nullptr, 0, nullptr, 0, host, sizeof host, nullptr, nullptr, 0, m_address.c_str());
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, name = std::string(host)] {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int error = getaddrinfo(name.c_str(), nullptr, &hints, &found);
        if (found) freeaddrinfo(found);
        {
            std::lock_guard<std::mutex> lock(lookup->mutex);
            lookup->finished = true;
            lookup->error = error;
        }
        lookup->done.notify_all();
    }).detach();
    const auto deadline = std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(kAnswerSeconds));
    std::unique_lock<std::mutex> lock(lookup->mutex);
    // Looked at every 50 ms: the stream going or pausing wakes another wait.
    while (!lookup->finished) {
        if (m_quit.load(std::memory_order_acquire) || !m_playing.load(std::memory_order_acquire))
            return false;
        if (std::chrono::steady_clock::now() > deadline) {
            cause = "the name " + std::string(host) + " was not resolved within " +
                std::to_string(int(kAnswerSeconds)) + " s";
            return false;
        }
        lookup->done.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (lookup->error != 0) cause = std::string(host) + ": " + gai_strerror(lookup->error);
    return lookup->error == 0;
}

bool StationDecoder::Connect(std::string& cause)
{
    if (!m_sounded && m_firstSoundBy == std::chrono::steady_clock::time_point{})
        m_firstSoundBy = std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(kAnswerSeconds));
    if (!Resolve(cause)) return false;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "icy", "1", 0);
    // Nothing but the web's protocols (through a proxy too), redirects
    // included: no file:, no pipes.
    av_dict_set(&options, "protocol_whitelist", "http,https,tls,tcp,httpproxy", 0);
    // Reconnecting is ours, so that what a new connection repeats is dropped.
    av_dict_set(&options, "reconnect", "0", 0);
    av_dict_set(&options, "seekable", "0", 0);
    av_dict_set(&options, "user_agent", "lirvan1", 0);
    const AVIOInterruptCB interrupt{&Interrupted, this};
    SetDeadline(kAnswerSeconds);
    const int opened = avio_open2(&m_connection, m_address.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    const bool late =
        m_deadline.load(std::memory_order_relaxed) != 0 && Now() > m_deadline.load(std::memory_order_relaxed);
    SetDeadline(0);
    av_dict_free(&options);
    if (opened < 0) {
        m_connection = nullptr;
        cause = late ? "no answer within " + std::to_string(int(kAnswerSeconds)) + " s" : ErrorText(opened);
        return false;
    }
    const std::string name = IcyHeaderValue(ProtocolOption(m_connection, "icy_metadata_headers"), "icy-name");
    {
        std::lock_guard<std::mutex> lock(m_wordsMutex);
        if (!name.empty()) m_name = name;
    }
    // A new connection's first packet is noted even if it names the song
    // noted last, which may have gone with the sound dropped at a pause.
    m_lastPacket.clear();
    m_matching = m_kept > 0;
    m_fresh.clear();
    m_skip = 0;
    return true;
}

void StationDecoder::Disconnect()
{
    if (m_connection) avio_closep(&m_connection);
    m_fresh.clear();
    m_matching = false;
    m_skip = 0;
}

void StationDecoder::Take(const char* bytes, std::size_t size)
{
    if (m_matching) {
        m_fresh.append(bytes, size);
        if (m_fresh.size() < kFreshBytes) return;
        m_matching = false;
        const std::size_t repeated = RepeatedBytes(m_tail, m_fresh);
        std::string fresh;
        fresh.swap(m_fresh);
        if (repeated < fresh.size()) {
            Keep(fresh.data() + repeated, fresh.size() - repeated);
        } else {
            m_skip = repeated - fresh.size();
        }
        return;
    }
    const std::size_t skipped = std::size_t(std::min<std::uint64_t>(m_skip, size));
    m_skip -= skipped;
    Keep(bytes + skipped, size - skipped);
}

void StationDecoder::Keep(const char* bytes, std::size_t size)
{
    if (size == 0) return;
    m_ready.append(bytes, size);
    m_kept += size;
    m_tail.append(bytes, size);
    if (m_tail.size() > 2 * kTailBytes) m_tail.erase(0, m_tail.size() - kTailBytes);
}

void StationDecoder::NoteMetadata()
{
    std::string packet = ProtocolOption(m_connection, "icy_metadata_packet");
    if (packet.empty() || packet == m_lastPacket) return;
    m_lastPacket = packet;
    if (const std::optional<std::string> song = IcyStreamTitle(packet)) {
        // The packet came before the bytes just read: its song starts with them.
        m_pendingSongs.push_back({m_kept, *song});
        if (m_pendingSongs.size() > kSongsKept) m_pendingSongs.pop_front();
    }
}

void StationDecoder::NoteSongsReached()
{
    while (!m_pendingSongs.empty() && m_pendingSongs.front().byte <= m_handed) {
        std::lock_guard<std::mutex> lock(m_wordsMutex);
        m_songs.push_back({m_frame, std::move(m_pendingSongs.front().song)});
        if (m_songs.size() > kSongsKept) m_songs.pop_front();
        m_pendingSongs.pop_front();
    }
}

void StationDecoder::Rest(double seconds)
{
    std::unique_lock<std::mutex> lock(m_waitMutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds),
                    [&] { return m_quit.load() || !m_playing.load(); });
}
