#include "platform/engine/image_range.h"

#include <algorithm>

std::unique_ptr<ImageRangeDecoder> ImageRangeDecoder::Open(std::unique_ptr<Decoder> image, std::string path,
                                                           ImageRange range)
{
    if (!image || (range.end != 0 && range.end <= range.first)) return nullptr;
    const std::uint64_t imageLength = image->LengthFrames();
    if (imageLength > 0 && range.first >= imageLength) return nullptr;
    if (range.first > 0 && !image->Seek(range.first)) return nullptr;
    return std::unique_ptr<ImageRangeDecoder>(
        new ImageRangeDecoder(std::move(image), std::move(path), range, imageLength, nullptr));
}

std::unique_ptr<ImageRangeDecoder> ImageRangeDecoder::Following(ImageRangeDecoder& before, ImageRange range)
{
    auto handOn = std::make_shared<ImageHandOn>();
    {
        std::lock_guard<std::mutex> lock(before.m_handOnMutex);
        if (before.m_to) before.m_to->Close(); // a track made to follow it before
        before.m_to = handOn;
        // Read to its end already: the image stays with it, this track opens its own.
        if (before.m_ended) handOn->Close();
    }
    return std::unique_ptr<ImageRangeDecoder>(
        new ImageRangeDecoder(nullptr, before.m_path, range, before.m_imageLength, std::move(handOn)));
}

ImageRangeDecoder::ImageRangeDecoder(std::unique_ptr<Decoder> image, std::string path, ImageRange range,
                                     std::uint64_t imageLength, std::shared_ptr<ImageHandOn> from)
    : m_image(std::move(image)), m_path(std::move(path)), m_range(range), m_imageLength(imageLength),
      m_from(std::move(from)), m_at(range.first)
{ }

ImageRangeDecoder::~ImageRangeDecoder()
{
    // Going before its end, it leaves the next track to open the image.
    std::lock_guard<std::mutex> lock(m_handOnMutex);
    if (m_to) m_to->Close();
}

bool ImageRangeDecoder::IsFollowedBy(const std::string& path, const ImageRange& range) const
{
    return m_range.end != 0 && range.first == m_range.end && path == m_path;
}

std::uint64_t ImageRangeDecoder::LengthFrames() const
{
    const std::uint64_t end = m_range.end != 0 ? m_range.end : m_imageLength;
    return end > m_range.first ? end - m_range.first : 0;
}

bool ImageRangeDecoder::HaveImage()
{
    if (m_image) return true;
    if (m_from && m_at == m_range.first) {
        // Waits, on this track's decoder thread, until the track before has
        // decoded to its end; its image is then just where this one starts.
        m_image = m_from->Take();
        if (m_image) return true;
    }
    // None is to come now: the track before went, or this one was sought.
    if (m_from) m_from->Close();
    if (m_interrupted.load(std::memory_order_acquire)) return false;
    std::unique_ptr<Decoder> image = OpenDecoder(m_path.c_str());
    if (!image || (m_at > 0 && !image->Seek(m_at))) return false;
    m_image = std::move(image);
    return true;
}

void ImageRangeDecoder::HandOn()
{
    std::lock_guard<std::mutex> lock(m_handOnMutex);
    m_ended = true;
    if (!m_to) return;
    m_to->Give(std::move(m_image));
    m_to.reset();
}

std::uint32_t ImageRangeDecoder::Read(std::int16_t* out, std::uint32_t frames)
{
    if (m_range.end != 0) frames = std::uint32_t(std::min<std::uint64_t>(frames, m_range.end - m_at));
    if (frames == 0 || !HaveImage()) return 0;
    const std::uint32_t read = m_image->Read(out, frames);
    m_at += read;
    if (m_range.end != 0 && m_at == m_range.end) HandOn();
    return read;
}

bool ImageRangeDecoder::Seek(std::uint64_t frame)
{
    const std::uint64_t target = m_range.first + frame;
    if (m_range.end != 0 && target > m_range.end) return false;
    if (m_image && !m_image->Seek(target)) return false;
    // Without its image yet (or since it went on), it is found there when needed.
    m_at = target;
    return true;
}

void ImageRangeDecoder::Interrupt()
{
    m_interrupted.store(true, std::memory_order_release);
    if (m_from) m_from->Close();
}
