#include "platform/engine/hand_over.h"

#include "platform/engine/stream.h"
#include "platform/engine/stream_mixer.h"

#include <algorithm>

HandOver::~HandOver()
{
    Forget(m_prepared);
    Forget(m_successor);
}

bool HandOver::KeepPrepared(const TrackSource& source, float gain)
{
    Settle();
    if (!source.path.empty() && m_prepared.stream && m_prepared.source == source) {
        m_prepared.stream->SetGain(gain);
        return true;
    }
    Forget(m_prepared);
    return false;
}

bool HandOver::Prepare(const TrackSource& source, std::unique_ptr<Stream> stream)
{
    Settle();
    Forget(m_prepared);
    if (!m_mixer.Attach(stream.get())) return false;
    m_prepared = Ahead{source, std::move(stream)};
    Relink();
    return true;
}

std::unique_ptr<Stream> HandOver::Claim(const TrackSource& source, std::uint64_t head)
{
    Settle();
    for (Ahead* ahead : {&m_successor, &m_prepared}) {
        if (!ahead->stream || ahead->source != source) continue;
        std::unique_ptr<Stream> stream = std::move(ahead->stream);
        *ahead = Ahead{};
        // Mixed to its end already (a track shorter than what the output
        // queues) it is still sounding while its last frames are queued.
        if (stream->Sounding(head)) {
            m_played.insert(stream.get());
            m_current = stream.get();
        }
        if (ahead == &m_prepared) Forget(m_successor);
        Relink();
        return stream;
    }
    Forget(m_successor);
    return nullptr;
}

void HandOver::Played(Stream& stream)
{
    Settle();
    m_played.insert(&stream);
    m_current = &stream;
    Relink();
}

void HandOver::Halted(Stream& stream)
{
    Settle();
    m_played.erase(&stream);
}

void HandOver::Freed(Stream& stream)
{
    Settle();
    m_played.erase(&stream);
    if (m_current == &stream) m_current = nullptr;
    Relink();
}

Stream* HandOver::Followed()
{
    Settle();
    return m_successor.stream ? m_successor.stream.get() : m_current;
}

bool HandOver::AnyPlaying(std::uint64_t head)
{
    Settle();
    if (m_successor.stream && m_successor.stream->Sounding(head)) return true;
    return std::any_of(m_played.begin(), m_played.end(),
                       [head](const Stream* stream) { return stream->Sounding(head); });
}

void HandOver::QueueLost(std::uint64_t head)
{
    Settle();
    if (m_successor.stream) m_successor.stream->SetPosition(m_successor.stream->PositionFrames(head));
}

void HandOver::Settle()
{
    // Started by the output after the last one, perhaps mixed to its end already.
    if (!m_prepared.stream || !m_prepared.stream->Started()) return;
    Forget(m_successor); // one that ended before it was handed back
    m_successor = std::move(m_prepared);
    m_prepared = Ahead{};
    Relink();
}

void HandOver::Relink()
{
    Stream* followed = m_successor.stream ? m_successor.stream.get() : m_current;
    // Cleared only when another is followed, so that the output never sees
    // the followed stream without its successor for a moment.
    if (m_linked && m_linked != followed) m_linked->SetSuccessor(nullptr);
    if (followed) followed->SetSuccessor(m_prepared.stream.get());
    m_linked = followed;
}

void HandOver::Forget(Ahead& ahead)
{
    if (!ahead.stream) return;
    std::unique_ptr<Stream> stream = std::move(ahead.stream);
    ahead = Ahead{};
    Relink(); // nothing follows on to it any more
    m_mixer.Detach(stream.get());
}
