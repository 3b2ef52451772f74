#include "platform/engine/image_range.h"

#include <algorithm>

std::unique_ptr<Decoder> ImageRangeDecoder::Open(std::unique_ptr<Decoder> image, ImageRange range)
{
    if (!image || (range.end != 0 && range.end <= range.first)) return nullptr;
    if (image->LengthFrames() > 0 && range.first >= image->LengthFrames()) return nullptr;
    if (range.first > 0 && !image->Seek(range.first)) return nullptr;
    return std::unique_ptr<Decoder>(new ImageRangeDecoder(std::move(image), range));
}

ImageRangeDecoder::ImageRangeDecoder(std::unique_ptr<Decoder> image, ImageRange range)
    : m_image(std::move(image)), m_range(range), m_at(range.first)
{ }

std::uint64_t ImageRangeDecoder::LengthFrames() const
{
    const std::uint64_t end = m_range.end != 0 ? m_range.end : m_image->LengthFrames();
    return end > m_range.first ? end - m_range.first : 0;
}

std::uint32_t ImageRangeDecoder::Read(std::int16_t* out, std::uint32_t frames)
{
    if (m_range.end != 0) frames = std::uint32_t(std::min<std::uint64_t>(frames, m_range.end - m_at));
    if (frames == 0) return 0;
    const std::uint32_t read = m_image->Read(out, frames);
    m_at += read;
    return read;
}

bool ImageRangeDecoder::Seek(std::uint64_t frame)
{
    const std::uint64_t target = m_range.first + frame;
    if (m_range.end != 0 && target > m_range.end) return false;
    if (!m_image->Seek(target)) return false;
    m_at = target;
    return true;
}
