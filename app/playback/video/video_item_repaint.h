#pragma once

#include <QPointer>
#include <mutex>

class QQuickItem;

namespace zelto {

// Carries libmpv's "new picture" callback, which runs on libmpv's threads, to the video item
// as a queued repaint; once the item is going away the callback reaches nothing.
class VideoItemRepaint
{
public:
    explicit VideoItemRepaint(QQuickItem *item) : m_item(item) {}

    void request();
    void detach();

private:
    std::mutex m_mutex;
    QQuickItem *m_item;
};

} // namespace zelto
