/*
 * Lets libmpv's threads ask for a repaint of the item; the mutex keeps a request from racing
 * detach, after which requests reach nothing.
 */
#include "playback/video/video_item_repaint.h"

#include <QQuickItem>

namespace zelto {

void VideoItemRepaint::request()
{
    const std::lock_guard lock(m_mutex);
    if (m_item)
        QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::QueuedConnection);
}

void VideoItemRepaint::detach()
{
    const std::lock_guard lock(m_mutex);
    m_item = nullptr;
}

} // namespace zelto
