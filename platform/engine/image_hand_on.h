#pragma once
// The decoder of an album image, handed on from one track to the next: the
// track before, having read to its end, hands over the image's decoder just
// where the next track starts, so that the image is decoded on across the
// boundary instead of being opened again.
//
// Threads: Give comes from the track before's decoder thread, Take from the
// next track's, Close from any (the track before freed, the next one freed or
// opening its own); they meet under the hand-on's own lock, which is taken
// under no other.

#include "platform/engine/decoder.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class ImageHandOn {
public:
    // The image's decoder, at the next track's first frame; dropped when the
    // hand-on was closed.
    void Give(std::unique_ptr<Decoder> image);
    // Waits until the image is given or the hand-on closed: the image, or
    // nullptr (the next track then opens the image itself, or is going).
    std::unique_ptr<Decoder> Take();
    // No image is to come, or none is wanted any more; a Take waiting now or
    // later answers nullptr.
    void Close();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::unique_ptr<Decoder> m_image;
    bool m_settled = false; // given or closed
};
