#pragma once

#include "support/clock.h"

namespace zelto::testing {

class FakeClock;

// A timer of fake time; FakeClock::advance fires it.
class FakeTimer final : public Timer
{
    Q_OBJECT
public:
    explicit FakeTimer(FakeClock *clock) : m_clock(clock) {}

    void start(int ms) override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }

private:
    friend class FakeClock;
    FakeClock *m_clock;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_dueAt = 0;
    quint64 m_sequence = 0; // start order breaks ties between timers due at one moment
};

} // namespace zelto::testing
