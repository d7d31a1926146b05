#pragma once

#include <QQuickWindow>
#include <functional>
#include <mutex>

namespace zelto::bench {

// Runs hooks on the render thread of a window once a frame is drawn (its pixels can be read,
// it is not on screen yet) and once it is on screen.
// Its connections are made once, for the window's life: Qt 6.4 may call a slot that another
// thread is disconnecting, so a timing must not connect and disconnect while frames are drawn.
class FrameWatch
{
public:
    using Hook = std::function<void()>;

    explicit FrameWatch(QQuickWindow &window);

    // Hooks for the frames from now on. A hook runs under the watch's lock, so that once
    // clear() has returned none runs any more and a hook may use what its timing owns.
    void set(Hook afterRendering, Hook frameSwapped);
    void clear();

private:
    void run(const Hook &hook);

    std::mutex m_mutex;
    Hook m_afterRendering;
    Hook m_frameSwapped;
};

} // namespace zelto::bench
