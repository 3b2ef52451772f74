#pragma once
// A track of an album image (one file holding a whole CD, its tracks told by
// a CUE sheet): a stretch of the image's decoded audio, told as a stream of
// its own. Frame 0 is the image's frame `first`; the track's length, its
// position and its seeks are the track's, never the image's.
//
// CUE sheets count in CD frames of 1/75 s. At the output's 44,100 Hz a CD
// frame is exactly 588 frames, whatever the image's own rate, so a track's
// bounds are whole output frames: the tracks of one image, read one after
// another, are the image read whole, sample for sample.

#include "platform/engine/decoder.h"
#include "platform/engine/image_hand_on.h"

#include <atomic>
#include <mutex>
#include <string>

#include <cstdint>
#include <memory>

// Output frames in one CD frame: 44,100 / 75.
inline constexpr std::uint64_t kFramesPerCdFrame = kOutputRate / 75;
static_assert(kFramesPerCdFrame * 75 == kOutputRate, "a CD frame is a whole number of output frames");

// The output frame at which a CUE sheet's INDEX of `cdFrames` starts.
constexpr std::uint64_t OutputFrameOfCdFrames(std::uint64_t cdFrames) { return cdFrames * kFramesPerCdFrame; }

// Where a track lies in its image, in output frames.
struct ImageRange {
    std::uint64_t first = 0; // the track's frame 0
    std::uint64_t end = 0;   // one past its last frame; 0 for the image's end

    bool operator==(const ImageRange&) const = default;
};

class ImageRangeDecoder final : public Decoder {
public:
    // The image's decoder moved to the track's first frame; nullptr when it
    // cannot go there (a sheet naming a place past the image's end) or the
    // range is empty. The image is opened again from `path`, as OpenDecoder
    // opens it, when this track needs it after handing it on (a seek back).
    static std::unique_ptr<ImageRangeDecoder> Open(std::unique_ptr<Decoder> image, std::string path,
                                                   ImageRange range);
    // The track right after `before` in the same image: it goes on with the
    // image's decoder that `before` hands on at its end, and opens the image
    // itself only if `before` goes first. Opens nothing now; any thread.
    static std::unique_ptr<ImageRangeDecoder> Following(ImageRangeDecoder& before, ImageRange range);
    // Whether the track of `path` and `range` starts where this one ends, in
    // the same image. Any thread.
    bool IsFollowedBy(const std::string& path, const ImageRange& range) const;
    // Hands its image on, if it has not yet reached its end, to a track that
    // `Following` makes; the one it has.
    ~ImageRangeDecoder() override;

    // The track's frames: to `end`, or to the image's end as its header tells
    // (0 when it does not).
    std::uint64_t LengthFrames() const override;
    // Never reads past the track's end, so the next track's first frame is
    // the one after this track's last.
    std::uint32_t Read(std::int16_t* out, std::uint32_t frames) override;
    // `frame` is the track's; false past its end.
    bool Seek(std::uint64_t frame) override;
    void Interrupt() override;

private:
    ImageRangeDecoder(std::unique_ptr<Decoder> image, std::string path, ImageRange range,
                      std::uint64_t imageLength, std::shared_ptr<ImageHandOn> from);
    // Decoder thread: the image at m_at, taken from the track before or
    // opened again; false when there is none.
    bool HaveImage();
    // Decoder thread, at the track's end: the image goes on to the next track.
    void HandOn();

    std::unique_ptr<Decoder> m_image; // decoder thread's
    const std::string m_path;
    const ImageRange m_range;
    const std::uint64_t m_imageLength; // as the image's header told it when first opened
    // Where the image comes from: the track before; null for a track that
    // opened its own.
    const std::shared_ptr<ImageHandOn> m_from;
    std::uint64_t m_at; // the image's frame the next Read starts at
    std::atomic<bool> m_interrupted{false};
    // Where the image goes at the end, and whether the end came: set by the
    // next track's making on the engine's caller, read at the end on the
    // decoder thread.
    std::mutex m_handOnMutex;
    std::shared_ptr<ImageHandOn> m_to;
    bool m_ended = false;
};
