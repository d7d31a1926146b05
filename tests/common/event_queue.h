#pragma once

#include <QEventLoop>
#include <QMetaObject>

namespace zelto::testing {

// Runs every event queued before the call (posted events, queued calls, zero-time single
// shots) and returns once a marker queued behind them has run: a barrier for work already on
// its way, without waiting for any length of time.
inline void drainEventQueue()
{
    QEventLoop loop;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    loop.exec();
}

} // namespace zelto::testing
