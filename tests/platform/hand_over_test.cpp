// The gapless hand-over on real streams and the real mixer, the test's thread
// mixing as the output's thread would: which stream the prepared one follows,
// what is handed back and how, what counts as playing, and where a stream
// that followed goes back to when the output's queue was lost.

#include "engine_test_env.h"
#include "platform/engine/decoder.h"
#include "platform/engine/hand_over.h"
#include "platform/engine/stream.h"
#include "platform/engine/stream_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Audio that tells where it came from: every left sample is the stream's
// mark, every right one the frame's place in the stream.
class MarkedDecoder final : public Decoder {
public:
    MarkedDecoder(std::int16_t mark, std::uint32_t frames) : m_mark(mark), m_frames(frames) { }
    std::uint64_t LengthFrames() const override { return m_frames; }
    std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override
    {
        const std::uint32_t n = std::min(frames, m_frames - m_at);
        for (std::uint32_t i = 0; i < n; ++i) {
            out[2 * i] = m_mark;
            out[2 * i + 1] = std::int16_t(m_at + i);
        }
        m_at += n;
        return n;
    }
    bool Seek(std::uint64_t frame) override
    {
        m_at = std::uint32_t(std::min<std::uint64_t>(frame, m_frames));
        return true;
    }

private:
    const std::int16_t m_mark;
    const std::uint32_t m_frames;
    std::uint32_t m_at = 0;
};

// Frames of each output call; not a whole number of decoded blocks.
constexpr std::uint32_t kCallFrames = 1000;
// Frames of most test streams: a few calls' worth.
constexpr std::uint32_t kTrackFrames = 5000;
// Runs of frames told in a failure: enough for every test's expectation.
constexpr int kMostRuns = 6;

// The mixer and the hand-over as the engine holds them, with every frame
// mixed counted as heard.
struct Rig {
    // A stream with a handle, told to play as the engine's AudioPlay does it.
    Stream& Play(std::int16_t mark, std::uint32_t frames = kTrackFrames)
    {
        handled.push_back(std::make_unique<Stream>(std::make_unique<MarkedDecoder>(mark, frames)));
        Stream& stream = *handled.back();
        EXPECT_TRUE(mixer.Attach(&stream));
        stream.Play();
        handOver.Played(stream);
        return stream;
    }
    // A stream opened ahead for `path`.
    Stream* Prepare(const std::string& path, std::int16_t mark, std::uint32_t frames = kTrackFrames)
    {
        auto stream = std::make_unique<Stream>(std::make_unique<MarkedDecoder>(mark, frames));
        Stream* prepared = stream.get();
        EXPECT_TRUE(handOver.Prepare(TrackSource{path, {}}, std::move(stream)));
        return prepared;
    }
    // The stream handed back for `path`, given a handle; nullptr for none.
    Stream* Claim(const std::string& path)
    {
        std::unique_ptr<Stream> stream = handOver.Claim(TrackSource{path, {}}, Head());
        if (!stream) return nullptr;
        handled.push_back(std::move(stream));
        return handled.back().get();
    }
    // Freed as the engine's AudioStreamFree frees it.
    void Free(Stream& stream)
    {
        handOver.Freed(stream);
        mixer.Detach(&stream);
        std::erase_if(handled, [&](const std::unique_ptr<Stream>& held) { return held.get() == &stream; });
    }
    std::uint64_t Head() const { return mixer.Written(); }
    // Whether any frame of stream `mark` was mixed.
    bool Mixed(std::int16_t mark) const
    {
        for (std::size_t i = 0; i < out.size(); i += 2)
            if (out[i] == mark) return true;
        return false;
    }
    // One output call: what the streams have ready, appended to `out`.
    void MixOnce()
    {
        std::vector<std::int16_t> buffer(2 * kCallFrames);
        const SoundSource::Mixed mixed =
            mixer.Mix(buffer.data(), kCallFrames, SoundSource::Fill::kReady, false);
        out.insert(out.end(), buffer.begin(), buffer.begin() + 2 * mixed.frames);
    }
    // Output calls until `done`; false if that took seconds.
    bool MixUntil(const std::function<bool()>& done)
    {
        return WaitUntil(
            [&] {
                MixOnce();
                return done();
            },
            10);
    }
    // What was heard, as runs of one stream's frames in their order, e.g.
    // "1:0-4999 2:0-4999" for stream 1 whole and then stream 2 whole.
    // Streams mixed together make a run of every frame: after a few runs the
    // rest is left out.
    std::string Heard() const
    {
        std::string heard;
        int runs = 0;
        for (std::size_t i = 0; i < out.size(); i += 2) {
            const bool goesOn = i > 0 && out[i] == out[i - 2] && out[i + 1] == out[i - 1] + 1;
            const bool ends = i + 2 == out.size() || out[i + 2] != out[i] || out[i + 3] != out[i + 1] + 1;
            if (!goesOn && ++runs > kMostRuns) return heard + " ...";
            if (!goesOn)
                heard +=
                    (heard.empty() ? "" : " ") + std::to_string(out[i]) + ":" + std::to_string(out[i + 1]);
            if (ends) heard += "-" + std::to_string(out[i + 1]);
        }
        return heard;
    }

    StreamMixer mixer;
    // Before the hand-over, which may still unlink one of them as it goes.
    std::vector<std::unique_ptr<Stream>> handled;
    HandOver handOver{mixer};
    std::vector<std::int16_t> out; // left and right samples
};

} // namespace

TEST(HandOver, APreparedStreamStartsAfterTheLastOnePlayedAndIsHandedBackSounding)
{
    Rig rig;
    rig.Play(1);
    Stream* next = rig.Prepare("next", 2);
    ASSERT_TRUE(rig.MixUntil([&] { return rig.Mixed(2); }));
    EXPECT_TRUE(rig.handOver.AnyPlaying(rig.Head())) << "the successor is playing";

    ASSERT_EQ(rig.Claim("next"), next);
    EXPECT_TRUE(next->Sounding(rig.Head()));
    // Handed back sounding, it is the stream that the next one prepared follows.
    rig.Prepare("last", 3);
    ASSERT_TRUE(rig.MixUntil([&] { return !rig.handOver.AnyPlaying(rig.Head()); }));
    EXPECT_EQ(rig.Heard(), "1:0-4999 2:0-4999 3:0-4999");
}

TEST(HandOver, AStreamPreparedAndNotStartedIsHandedBackStoppedAtItsStart)
{
    Rig rig;
    Stream* next = rig.Prepare("next", 2);
    EXPECT_EQ(rig.Claim("other"), nullptr);
    ASSERT_EQ(rig.Claim("next"), next) << "another path's creation leaves it prepared";
    EXPECT_FALSE(next->Started());
    EXPECT_EQ(next->PositionFrames(rig.Head()), 0u);
    EXPECT_FALSE(rig.handOver.AnyPlaying(rig.Head()));
    EXPECT_EQ(rig.Claim("next"), nullptr) << "handed back once";
}

// The track loaded is another path, or the one prepared after the successor.
TEST(HandOver, ASuccessorNotHandedBackIsFreedAndNoLongerHeard)
{
    for (const bool loadsTheOneAfter : {false, true}) {
        SCOPED_TRACE(loadsTheOneAfter ? "the one after" : "another path");
        Rig rig;
        rig.Play(1);
        Stream* next = rig.Prepare("next", 2);
        ASSERT_TRUE(rig.MixUntil([&] { return next->Started(); }));
        Stream* after = loadsTheOneAfter ? rig.Prepare("after", 3) : nullptr;

        EXPECT_EQ(rig.Claim(loadsTheOneAfter ? "after" : "other"), after);
        EXPECT_FALSE(rig.handOver.AnyPlaying(rig.Head()));
        const std::size_t heard = rig.out.size();
        rig.MixOnce();
        EXPECT_EQ(rig.out.size(), heard) << "nothing more is mixed";
        EXPECT_EQ(rig.Claim("next"), nullptr);
    }
}

TEST(HandOver, OneStreamIsPreparedAtATimeForOnePath)
{
    Rig rig;
    EXPECT_FALSE(rig.handOver.KeepPrepared(TrackSource{"b", {}})) << "none prepared";
    rig.Prepare("b", 2);
    EXPECT_TRUE(rig.handOver.KeepPrepared(TrackSource{"b", {}}));
    EXPECT_FALSE(rig.handOver.KeepPrepared(TrackSource{"", {}})) << "forgets it";
    EXPECT_FALSE(rig.handOver.KeepPrepared(TrackSource{"b", {}}));

    rig.Prepare("b", 2);
    EXPECT_FALSE(rig.handOver.KeepPrepared(TrackSource{"c", {}})) << "forgets the one for another path";
    EXPECT_EQ(rig.Claim("b"), nullptr);

    rig.Prepare("b", 2);
    Stream* c = rig.Prepare("c", 3);
    EXPECT_EQ(rig.Claim("b"), nullptr) << "replaced";
    EXPECT_EQ(rig.Claim("c"), c);
}

// The tracks of one album image are one file: only the very stretch that
// was prepared is handed back.
TEST(HandOver, TwoTracksOfOneImageAreNotTakenForEachOther)
{
    Rig rig;
    const TrackSource first{"image.flac", {0, 1000}}, second{"image.flac", {1000, 0}};
    auto stream = std::make_unique<Stream>(std::make_unique<MarkedDecoder>(2, kTrackFrames));
    Stream* prepared = stream.get();
    ASSERT_TRUE(rig.handOver.Prepare(second, std::move(stream)));
    EXPECT_EQ(rig.handOver.Claim(first, rig.Head()), nullptr);
    std::unique_ptr<Stream> claimed = rig.handOver.Claim(second, rig.Head());
    EXPECT_EQ(claimed.get(), prepared);
    if (claimed) rig.mixer.Detach(claimed.get());
}

// A paused stream stays the one followed, but is not playing; the prepared
// stream starts after its end, and after no other's.
TEST(HandOver, ThePreparedStreamFollowsTheStreamPlayedLastAndNoOther)
{
    Rig rig;
    Stream& first = rig.Play(1);
    Stream* next = rig.Prepare("next", 2);
    Stream& last = rig.Play(3, 2 * kTrackFrames);
    last.Pause();
    rig.handOver.Halted(last);

    ASSERT_TRUE(rig.MixUntil([&] { return !first.Sounding(rig.Head()); }));
    rig.MixOnce();
    EXPECT_FALSE(next->Started()) << "not after the stream played before";
    EXPECT_FALSE(rig.handOver.AnyPlaying(rig.Head())) << "a paused stream is not playing";

    last.Play();
    rig.handOver.Played(last);
    ASSERT_TRUE(rig.MixUntil([&] { return !rig.handOver.AnyPlaying(rig.Head()); }));
    EXPECT_EQ(rig.Heard(), "1:0-4999 3:0-9999 2:0-4999");
}

TEST(HandOver, AFreedStreamIsNoLongerPlayingNorFollowed)
{
    Rig rig;
    Stream& first = rig.Play(1);
    rig.Prepare("next", 2);
    rig.Free(first);
    EXPECT_FALSE(rig.handOver.AnyPlaying(rig.Head()));
    EXPECT_TRUE(rig.handOver.KeepPrepared(TrackSource{"next", {}})) << "still prepared, and not started";

    rig.Play(4);
    ASSERT_TRUE(rig.MixUntil([&] { return !rig.handOver.AnyPlaying(rig.Head()); }));
    EXPECT_EQ(rig.Heard(), "4:0-4999 2:0-4999");
}

// The device played the first stream up to a thousand frames before its end
// and lost the rest of its queue, the start of the stream that followed
// included: that stream plays again from its start, whether or not anything
// had asked about the hand-over since the output started it.
TEST(HandOver, AfterALostQueueTheStreamThatFollowedPlaysAgainFromWhatWasHeard)
{
    for (const bool askedSince : {true, false}) {
        SCOPED_TRACE(askedSince ? "asked since" : "not asked since");
        Rig rig;
        rig.Play(1);
        rig.Prepare("next", 2);
        ASSERT_TRUE(rig.MixUntil([&] { return rig.Mixed(2); }));
        if (askedSince) {
            EXPECT_TRUE(rig.handOver.AnyPlaying(rig.Head()));
        }

        const std::uint64_t head = kTrackFrames - 1000;
        rig.handOver.QueueLost(head);
        rig.mixer.Rewind(head);
        rig.out.resize(2 * head);
        ASSERT_TRUE(rig.MixUntil([&] { return !rig.handOver.AnyPlaying(rig.Head()); }));
        EXPECT_EQ(rig.Heard(), "1:0-3999 2:0-4999");
    }
}

// Prepared again for its path at another gain (its tags changed), the stream
// prepared plays at the new gain from its first frame.
TEST(HandOver, AStreamKeptPreparedTakesTheGainAskedLast)
{
    Rig rig;
    rig.Play(1);
    rig.Prepare("next", 2000);
    EXPECT_TRUE(rig.handOver.KeepPrepared(TrackSource{"next", {}}, 0.5f));
    ASSERT_TRUE(rig.MixUntil([&] { return !rig.handOver.AnyPlaying(rig.Head()); }));
    EXPECT_TRUE(rig.Mixed(1000));
    EXPECT_FALSE(rig.Mixed(2000)) << "nothing at the gain it was prepared at";
}
