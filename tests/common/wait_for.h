#pragma once

#include "common/event_bound.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace zelto::testing {

// How often a wait looks at its condition while no event comes, for what another thread
// changes without telling this one (a libmpv property, a file written by a worker).
inline constexpr int quietLookMs = 5;

// Runs the events that come next, sleeping until one comes.
inline void runNextEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until condition holds or boundMs of real time passed, looking at the
// condition after every batch of events. QTest::qWaitFor sleeps 10 ms between looks with the
// loop stopped; this one sleeps only until the next event, so a test takes as long as what it
// awaits.
template <typename Condition> [[nodiscard]] bool waitFor(Condition condition, int boundMs = eventBoundMs)
{
    if (condition())
        return true;
    const QDeadlineTimer deadline(boundMs, Qt::PreciseTimer);
    QTimer quiet;
    quiet.start(quietLookMs);
    while (!deadline.hasExpired()) {
        runNextEvents();
        if (condition())
            return true;
    }
    return condition();
}

// Runs the event loop until condition holds or boundMs passed, looking at it every lookMs
// only: for what another process changes (its window, its log), which no event of this one
// announces, and whose look costs a grab of the display.
template <typename Condition> [[nodiscard]] bool pollUntil(Condition condition, int boundMs, int lookMs)
{
    if (condition())
        return true;
    const QDeadlineTimer deadline(boundMs, Qt::PreciseTimer);
    bool due = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&due] { due = true; });
    look.start(lookMs);
    while (!deadline.hasExpired()) {
        runNextEvents();
        if (due && condition())
            return true;
        due = false;
    }
    return condition();
}

} // namespace zelto::testing
