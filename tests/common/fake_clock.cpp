/*
 * Implements fake time. FakeTimer::start records a due time on its clock's monotonic scale, and
 * FakeClock::advance fires due timers one at a time, by due time and then by start order, moving
 * elapsed time to each due point. The Qt event queue is pumped between firings, so coroutines
 * resumed by a timeout can start or stop timers before the next choice. Timers are tracked by
 * QPointer, so destroyed ones are skipped and pruned.
 */
#include "common/fake_clock.h"

#include "common/fake_timer.h"
#include "common/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace zelto::testing {

namespace {

// Shared by every clock, so start order can be compared across all timers in the process.
quint64 g_sequence = 0;

void letCoroutinesRun()
{
    // Several passes let events posted by other events run a few levels deep.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace

void FakeTimer::start(int ms)
{
    // A negative interval becomes 0, which makes the timer due at the current fake time.
    m_interval = qMax(0, ms);
    m_active = true;
    m_dueAt = m_clock->monotonicMs() + m_interval;
    m_sequence = ++g_sequence;
}

FakeClock::FakeClock(qint64 wallStartMs) : m_wallStartMs(wallStartMs)
{
    Clock::setInstance(this);
}

FakeClock::~FakeClock()
{
    if (&Clock::instance() == this)
        Clock::setInstance(nullptr);
}

// The clock keeps only a guarded pointer; the caller owns the timer.
std::unique_ptr<Timer> FakeClock::createTimer()
{
    auto timer = std::make_unique<FakeTimer>(this);
    m_timers.append(timer.get());
    return timer;
}

void FakeClock::firstDue(FakeTimer *&timer, qint64 &dueAt) const
{
    timer = nullptr;
    for (const auto &candidate : m_timers) {
        if (!candidate || !candidate->m_active)
            continue;
        // The earliest due time wins, and among equal due times the timer started first; two
        // timers due at 100 with sequences 4 and 7 fire 4 first.
        if (!timer || candidate->m_dueAt < timer->m_dueAt ||
            (candidate->m_dueAt == timer->m_dueAt && candidate->m_sequence < timer->m_sequence))
            timer = candidate;
    }
    dueAt = timer ? timer->m_dueAt : 0;
}

void FakeClock::advance(qint64 ms)
{
    // target is fixed on entry, so a timer started inside a timeout fires in this call only if it
    // is due by then.
    const qint64 target = m_elapsedMs + ms;
    letCoroutinesRun();
    for (;;) {
        m_timers.removeAll(nullptr);
        FakeTimer *timer = nullptr;
        qint64 dueAt = 0;
        firstDue(timer, dueAt);
        if (!timer || dueAt > target)
            break;
        // qMax keeps fake time from ever moving backward.
        m_elapsedMs = qMax(m_elapsedMs, dueAt);
        if (timer->m_singleShot) {
            timer->m_active = false;
        } else {
            // A repeating timer is rescheduled from the firing time with at least 1 ms, so a 0 ms
            // timer fired at 50 is next due at 51 and cannot loop forever at one moment. Its new
            // sequence puts it behind other timers due at the same moment.
            timer->m_dueAt = m_elapsedMs + qMax(1, timer->m_interval);
            timer->m_sequence = ++g_sequence;
        }
        // Rescheduling happens before the emit, so a handler's stop() or start() overrides it.
        emit timer->timeout();
        letCoroutinesRun();
    }
    // Time ends exactly at target, even when the last timer fired earlier.
    m_elapsedMs = target;
    letCoroutinesRun();
}

int FakeClock::activeTimerCount(const QString &objectName) const
{
    int count = 0;
    for (const auto &timer : m_timers)
        count += timer && timer->m_active && (objectName.isEmpty() || timer->objectName() == objectName) ? 1 : 0;
    return count;
}

bool FakeClock::advanceUntil(const std::function<bool()> &condition, qint64 stepMs, int boundMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Each round gives the condition quietLookMs to come true before fake time moves one step;
    // boundMs is measured in real time, not fake time.
    while (!waitFor(condition, quietLookMs)) {
        if (elapsed.elapsed() > boundMs)
            return false;
        advance(stepMs);
    }
    return true;
}

} // namespace zelto::testing
