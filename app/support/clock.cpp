/*
 * Provides the production Clock: wall time from QDateTime, monotonic time from a QElapsedTimer
 * started when the clock is built, and timers backed by a precise QTimer whose timeout is
 * forwarded as Timer::timeout. Clock::instance() returns the installed override when one is set,
 * else a function-local system clock, and the free helpers and sleepFor all go through it.
 */
#include "support/clock.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <qcorosignal.h>

namespace zelto {

namespace {

class SystemTimer final : public Timer
{
public:
    SystemTimer()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }
    void start(int ms) override { m_timer.start(ms); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }

private:
    QTimer m_timer;
};

class SystemClock final : public Clock
{
public:
    SystemClock() { m_monotonic.start(); }
    qint64 nowMs() const override { return QDateTime::currentMSecsSinceEpoch(); }
    qint64 monotonicMs() const override { return m_monotonic.elapsed(); }
    std::unique_ptr<Timer> createTimer() override { return std::make_unique<SystemTimer>(); }

private:
    QElapsedTimer m_monotonic;
};

Clock *g_override = nullptr;

} // namespace

Clock &Clock::instance()
{
    static SystemClock system;
    return g_override ? *g_override : system;
}

void Clock::setInstance(Clock *clock)
{
    g_override = clock;
}

qint64 nowMs()
{
    return Clock::instance().nowMs();
}

qint64 monotonicMs()
{
    return Clock::instance().monotonicMs();
}

std::unique_ptr<Timer> makeTimer()
{
    return Clock::instance().createTimer();
}

QCoro::Task<void> sleepFor(int ms)
{
    auto timer = makeTimer();
    timer->setSingleShot(true);
    timer->start(ms);
    // The timer lives in the coroutine frame until its timeout arrives, so it stays alive while
    // awaited.
    co_await qCoro(timer.get(), &Timer::timeout);
}

} // namespace zelto
