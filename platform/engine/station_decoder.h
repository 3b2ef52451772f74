#pragma once
// An internet station through FFmpeg's http and https protocols, ICY
// metadata asked for. Making one opens nothing: the stream's thread connects
// in its first Read once the stream is meant to play, and decodes what comes
// with FfmpegDecoder, reading through a reader of ours in between that
//  - keeps connecting while the stream is meant to play: a dropped connection
//    is tried again at once, then at growing intervals up to every 10 s, and
//    what the station sends again (a burst of its recent sound) is matched
//    against what came before and not played twice (station_overlap.h), so
//    the decoder sees one unbroken stream;
//  - notes the station's name (icy-name) and each song with the frame whose
//    sound it starts at, so that the song is told when it is heard;
//  - closes the connection as the stream pauses or stops, and gives up on a
//    station that never sounded: refused, not answering within 10 s, not
//    found, or sending no audio (said once on standard error, as is a station
//    that drops and comes back).
// Only http, https and what they run on are followed, redirects included.
//
// Threads: Read and Seek on the stream's decoder thread, which alone touches
// FFmpeg; SetPlaying, Interrupt and WordsAt on any, meeting it in atomics and
// two locks of their own, taken last of all (docs/engine-threads.md).

#include "platform/engine/decoder.h"
#include "platform/engine/failure_note.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

struct AVIOContext;
class FfmpegDecoder;

class StationDecoder final : public Decoder {
public:
    explicit StationDecoder(std::string address);
    ~StationDecoder() override;
    StationDecoder(const StationDecoder&) = delete;
    StationDecoder& operator=(const StationDecoder&) = delete;

    std::uint64_t LengthFrames() const override { return 0; }
    // Waits while the stream is not meant to play; fewer frames than asked
    // only when the station never sounded or the stream goes.
    std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override;
    // Frames are counted from `frame` on; a stream not meant to play closes
    // its connection here and drops what it had read ahead. False once ended.
    bool Seek(std::uint64_t frame) override;
    void Interrupt() override;
    bool IsStation() const override { return true; }
    void SetPlaying(bool playing) override;
    StationWords WordsAt(std::uint64_t frame) const override;

private:
    // The decoder's reader: what comes after the bytes already handed on.
    static int ReadPacket(void* self, std::uint8_t* buffer, int size);
    // FFmpeg's question in every wait of its own: give up now?
    static int Interrupted(void* self);
    int ReadBytes(std::uint8_t* buffer, int size);
    // Brings more bytes into m_ready, connecting or waiting as needed; false
    // to give up (the stream goes, or a station that never sounded fails).
    bool Fetch();
    // Connects until it works, while meant to play; false to give up.
    bool Reconnect();
    bool Connect(std::string& cause);
    // Whether the address's host name resolves, waiting at most 10 s, and no
    // longer than the stream is meant to play.
    bool Resolve(std::string& cause);
    void Disconnect();
    // Ends the decoder and its reader, with what they held unread.
    void CloseDecoder();
    // Takes bytes read from the connection: drops what the last one gave
    // already, then keeps the rest to be handed on.
    void Take(const char* bytes, std::size_t size);
    void Keep(const char* bytes, std::size_t size);
    // A changed metadata packet's song, noted at the next byte kept.
    void NoteMetadata();
    // Songs whose first byte is handed on now start at the frame read next.
    void NoteSongsReached();
    // Waits `seconds`, less when the stream stops being meant to play or goes.
    void Rest(double seconds);
    void SetDeadline(double seconds);

    const std::string m_address;
    FailureNote m_note;

    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_playing{false};
    // FFmpeg's waits give up after this (steady clock, nanoseconds; 0: never).
    std::atomic<std::int64_t> m_deadline{0};
    std::mutex m_waitMutex; // around the two above's changes, for m_wake
    std::condition_variable m_wake;

    // Decoder thread only.
    AVIOContext* m_connection = nullptr;
    AVIOContext* m_reader = nullptr;
    std::unique_ptr<FfmpegDecoder> m_decoder;
    bool m_ended = false;
    bool m_saidWhy = false; // a station that never sounded has said why
    bool m_sounded = false; // the decoder has given sound: drops are tried again
    bool m_away = false;    // said unreachable, not yet back
    int m_failures = 0;     // attempts failed since the last connection
    std::chrono::steady_clock::time_point m_firstSoundBy;
    std::uint64_t m_frame = 0;
    // Bytes kept to be handed on, and counts of bytes kept and handed on ever.
    std::string m_ready;
    std::size_t m_readyOffset = 0;
    std::uint64_t m_kept = 0, m_handed = 0;
    // The last bytes kept, against which a new connection's are matched,
    // and that connection's first bytes until they are.
    std::string m_tail;
    std::string m_fresh;
    bool m_matching = false;
    std::uint64_t m_skip = 0; // bytes the new connection repeats, still to drop
    std::string m_lastPacket;
    struct PendingSong {
        std::uint64_t byte;
        std::string song;
    };
    std::deque<PendingSong> m_pendingSongs;

    // The words, under m_wordsMutex.
    struct Song {
        std::uint64_t frame;
        std::string song;
    };
    mutable std::mutex m_wordsMutex;
    std::string m_name;
    std::deque<Song> m_songs;
};
