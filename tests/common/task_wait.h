#pragma once

#include "common/event_bound.h"
#include "support/async.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zelto::testing {

class TaskDidNotFinish : public std::runtime_error
{
public:
    TaskDidNotFinish() : std::runtime_error("task did not finish within the bound") {}
};

// Runs the event loop until the signal fired or boundMs of real time passed.
inline bool waitForCompletion(CompletionSignal &signal, int boundMs)
{
    if (!signal.fired) {
        QEventLoop loop;
        QObject::connect(&signal, &CompletionSignal::completed, &loop, &QEventLoop::quit);
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return signal.fired;
}

// Runs the event loop until task ends (real time, bounded) and returns its result or
// rethrows its exception. Throws TaskDidNotFinish past the bound.
template <typename T> T awaitTask(QCoro::Task<T> task, int boundMs = eventBoundMs)
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    CompletionSignal signal;
    detail::drive<T>(std::move(task), outcome, &signal);
    if (!waitForCompletion(signal, boundMs))
        throw TaskDidNotFinish();
    return outcome->take();
}

// Starts a task to be checked later with finished()/result(), e.g. across FakeClock::advance.
template <typename T> class RunningTask
{
public:
    explicit RunningTask(QCoro::Task<T> task)
        : m_outcome(std::make_shared<detail::Outcome<T>>()), m_signal(std::make_unique<CompletionSignal>())
    {
        detail::drive<T>(std::move(task), m_outcome, m_signal.get());
    }
    bool finished() const { return m_signal->fired; }
    // Waits (bounded, real time) for the end; rethrows the task's exception.
    T result(int boundMs = eventBoundMs)
    {
        if (!waitForCompletion(*m_signal, boundMs))
            throw TaskDidNotFinish();
        return m_outcome->take();
    }

private:
    std::shared_ptr<detail::Outcome<T>> m_outcome;
    std::unique_ptr<CompletionSignal> m_signal;
};

} // namespace zelto::testing
