#pragma once

#include "support/clock.h"

#include <QList>
#include <QPointer>
#include <functional>

namespace zelto::testing {

class FakeTimer;

// Fake process time. While alive it is Clock::instance(); advance() moves time forward and
// fires every due timer in order of due time, letting resumed coroutines run after each.
class FakeClock : public Clock
{
public:
    explicit FakeClock(qint64 wallStartMs = 1'750'000'000'000);
    ~FakeClock() override;

    qint64 nowMs() const override { return m_wallStartMs + m_elapsedMs; }
    qint64 monotonicMs() const override { return m_elapsedMs; }
    std::unique_ptr<Timer> createTimer() override;

    void advance(qint64 ms);
    // Moves time on in steps, letting real events in between, until the condition holds; false
    // once boundMs of real time have passed without it.
    bool advanceUntil(const std::function<bool()> &condition, qint64 stepMs, int boundMs);
    // Moves the wall clock only (a changed system time); timers are not affected.
    void setWallMs(qint64 wallMs) { m_wallStartMs = wallMs - m_elapsedMs; }
    // The timers running, all or those of one name.
    int activeTimerCount(const QString &objectName = {}) const;

private:
    void firstDue(FakeTimer *&timer, qint64 &dueAt) const;

    qint64 m_wallStartMs;
    qint64 m_elapsedMs = 0;
    QList<QPointer<FakeTimer>> m_timers;
};

} // namespace zelto::testing
