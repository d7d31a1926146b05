#pragma once

#include <QObject>
#include <QtGlobal>
#include <memory>

#include <qcorotask.h>

namespace zelto {

class Clock;

// A timer driven by the process clock: a QTimer in production, fake time in tests.
class Timer : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;

signals:
    void timeout();
};

// Every "now" and every timer of the app logic goes through the process clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;       // wall clock, ms since the epoch
    virtual qint64 monotonicMs() const = 0; // never goes back
    virtual std::unique_ptr<Timer> createTimer() = 0;

    static Clock &instance();
    // Tests put a fake in place; nullptr restores the system clock. Not owned.
    static void setInstance(Clock *clock);
};

// Shorthands over Clock::instance().
qint64 nowMs();
qint64 monotonicMs();
std::unique_ptr<Timer> makeTimer();
// Completes after ms of process time.
QCoro::Task<void> sleepFor(int ms);

} // namespace zelto
