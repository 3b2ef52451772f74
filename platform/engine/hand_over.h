#pragma once
// The gapless hand-over from one track to the next: a stream opened ahead for
// the path that the next advance will load, started by the output right after
// the last frame of the stream last played, and handed back when a stream is
// created for that path.
//
// It owns the streams opened ahead, which have no handle: the one prepared
// (stopped, waiting for its turn) and the successor (a prepared stream that
// the output has started, waiting to be handed back). Of the streams with a
// handle it knows those whose last transport command was to play, and the one
// played last (the current stream). The prepared stream follows the successor
// if there is one, else the current stream; no other stream is followed.
//
// Threads: every call is made under the engine's lock, one at a time, on the
// engine's caller or on the output keeper's thread. Meanwhile the mix, on
// whichever thread mixes (docs/engine-threads.md), may start the prepared
// stream at any moment (Stream::StartAfter), so every call first settles what
// it did: a prepared stream that has started is the successor from then on.

#include "platform/engine/track_source.h"

#include <cstdint>
#include <memory>
#include <set>

class Stream;
class StreamMixer;

class HandOver {
public:
    // `mixer` outlives the hand-over.
    explicit HandOver(StreamMixer& mixer) : m_mixer(mixer) { }
    // Detaches and frees the streams opened ahead. The streams with a handle
    // that it was told of must still be alive.
    ~HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // True when the stream prepared, not started yet, is for `source` (its
    // path not empty), which then plays at `gain`; otherwise the one
    // prepared, if any, is freed and the answer is false.
    bool KeepPrepared(const TrackSource& source, float gain = 1.0f);
    // `stream`, just opened for `source` and stopped, becomes the one prepared
    // in place of any other. False, and `stream` freed, when the mixer has no
    // slot for it.
    bool Prepare(const TrackSource& source, std::unique_ptr<Stream> stream);
    // The stream opened ahead for `source`, handed back to be given a handle;
    // nullptr when none is for it. The successor comes as the output left it:
    // still sounding at the output frame `head`, it counts as playing and is
    // the current stream. The one prepared comes stopped at frame 0, and the
    // successor, not the track loaded, is freed. With none for `source` the
    // successor is freed too, and the one prepared stays for the next advance.
    // A stream handed back stays attached to the mixer, and is one with a
    // handle from then on.
    std::unique_ptr<Stream> Claim(const TrackSource& source, std::uint64_t head);
    // `stream`, which has a handle, was told to play: it counts as playing
    // and is the current stream. A stream with a handle that the hand-over
    // knows of stays alive until Freed is told of it, or the hand-over ends.
    void Played(Stream& stream);
    // `stream` was told to pause or stop: it no longer counts as playing, and
    // stays the current stream if it was.
    void Halted(Stream& stream);
    // `stream`, which has a handle, is about to be freed: it is forgotten,
    // and nothing follows it any more.
    void Freed(Stream& stream);
    // The stream that a stream prepared now would follow: the successor, else
    // the current stream; nullptr for none.
    Stream* Followed();
    // Whether a stream that counts as playing, or the successor, is still
    // heard at the output frame `head`.
    bool AnyPlaying(std::uint64_t head);
    // A device closed with sound queued, and the output frames count on from
    // `head`: the successor (also one that the output started just before)
    // goes back to the frame heard at `head`, so that none of it is skipped.
    void QueueLost(std::uint64_t head);

private:
    // A stream opened ahead for a track.
    struct Ahead {
        TrackSource source;
        std::unique_ptr<Stream> stream;
    };

    // A prepared stream that the output has started becomes the successor.
    void Settle();
    // The prepared stream follows the successor, else the current stream.
    void Relink();
    // Unlinks, detaches and frees a stream opened ahead.
    void Forget(Ahead& ahead);

    StreamMixer& m_mixer;
    Ahead m_prepared;
    Ahead m_successor;
    std::set<const Stream*> m_played;
    Stream* m_current = nullptr;
    // The one stream whose successor Relink set, so that it is the one cleared.
    Stream* m_linked = nullptr;
};
