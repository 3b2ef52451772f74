#include "platform/engine/image_hand_on.h"

void ImageHandOn::Give(std::unique_ptr<Decoder> image)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_settled) return; // the next track is gone or opened its own: the image goes
        m_image = std::move(image);
        m_settled = true;
    }
    m_changed.notify_all();
}

std::unique_ptr<Decoder> ImageHandOn::Take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_settled; });
    return std::move(m_image);
}

void ImageHandOn::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_settled = true;
    }
    m_changed.notify_all();
}
