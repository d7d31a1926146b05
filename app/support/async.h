#pragma once

#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <qcorotask.h>

namespace zelto {

// Raised by withTimeout when the deadline passes first.
class TimeoutError : public std::runtime_error
{
public:
    TimeoutError() : std::runtime_error("timed out") {}
};

// Completes on the next turn of the event loop, after the events already waiting.
QCoro::Task<void> nextTurn();

// Runs a task whose result nobody awaits; every exception is caught and dropped, since one
// escaping into the event loop would end the process.
void fireAndForget(QCoro::Task<void> task);

// A result that many callers can await (a QCoro task can be awaited only once). The first
// call of get() starts the work; later callers join it.
template <typename T> class SharedTask
{
public:
    explicit SharedTask(QCoro::Task<T> task);
    QCoro::Task<T> get();
    bool isDone() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// Runs task and fails with TimeoutError when it has not ended after ms of process time. The
// task itself keeps running; its late result is dropped.
template <typename T> QCoro::Task<T> withTimeout(QCoro::Task<T> task, int ms);

} // namespace zelto

#include "support/async_impl.h"
