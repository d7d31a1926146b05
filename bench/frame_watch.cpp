/*
 * Both signals are connected once with direct connections, so the hooks run on the thread that
 * draws the frame; set() swaps the hooks under the same mutex that run() holds.
 */
#include "frame_watch.h"

namespace zelto::bench {

FrameWatch::FrameWatch(QQuickWindow &window)
{
    QObject::connect(
        &window, &QQuickWindow::afterRenderPassRecording, &window, [this] { run(m_afterRendering); },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [this] { run(m_frameSwapped); }, Qt::DirectConnection);
}

void FrameWatch::set(Hook afterRendering, Hook frameSwapped)
{
    const std::lock_guard lock(m_mutex);
    m_afterRendering = std::move(afterRendering);
    m_frameSwapped = std::move(frameSwapped);
}

void FrameWatch::clear()
{
    set({}, {});
}

void FrameWatch::run(const Hook &hook)
{
    // Holding the lock while the hook runs makes set() and clear() wait until a running hook has
    // finished.
    const std::lock_guard lock(m_mutex);
    if (hook)
        hook();
}

} // namespace zelto::bench
