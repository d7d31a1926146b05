/*
 * Runs a QCoro task inside a separate driver coroutine that is never awaited. The driver stores
 * the task's result or exception in a shared Outcome and then fires a CompletionSignal, so any
 * number of callers can wait on the signal instead of on the task. SharedTask starts its task on
 * the first get() only, and every get() waits for that same outcome. withTimeout connects a
 * single-shot timer to the same signal, and whichever fires first ends the wait.
 */
#pragma once
// Template bodies of support/async.h.

#include "support/clock.h"
#include "support/completion_signal.h"

namespace zelto {

namespace detail {

// Holds a value or an exception; take() rethrows a stored error before it reads the value, so the
// optional is read only when no error was stored.
template <typename T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    T take()
    {
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
};

// For void, value is only a flag that the task finished, which withTimeout uses to tell a
// completion from a timeout.
template <> struct Outcome<void> {
    bool value = false;
    std::exception_ptr error;
    void take()
    {
        if (error)
            std::rethrow_exception(error);
    }
};

// Every exception is caught into the outcome so none escapes the unawaited driver. The signal is a
// QPointer, so if its owner is gone before the task ends (withTimeout's local signal after a
// timeout), the outcome is still filled but nothing fires.
template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome, QPointer<CompletionSignal> signal)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    if (signal)
        signal->fire();
}

} // namespace detail

template <typename T> struct SharedTask<T>::State {
    std::optional<QCoro::Task<T>> pending;
    std::shared_ptr<detail::Outcome<T>> outcome = std::make_shared<detail::Outcome<T>>();
    std::unique_ptr<CompletionSignal> signal = std::make_unique<CompletionSignal>();
};

template <typename T> SharedTask<T>::SharedTask(QCoro::Task<T> task) : m_state(std::make_shared<State>())
{
    m_state->pending.emplace(std::move(task));
}

template <typename T> QCoro::Task<T> SharedTask<T>::get()
{
    // The local copy keeps the state alive across the suspension even if this SharedTask is
    // destroyed meanwhile.
    auto state = m_state;
    // Only the first get() finds pending set; moving the task out and resetting it means later
    // calls only wait.
    if (state->pending) {
        auto task = std::move(*state->pending);
        state->pending.reset();
        detail::drive<T>(std::move(task), state->outcome, state->signal.get());
    }
    co_await state->signal->wait();
    if constexpr (std::is_void_v<T>) {
        if (state->outcome->error)
            std::rethrow_exception(state->outcome->error);
    } else {
        if (state->outcome->error)
            std::rethrow_exception(state->outcome->error);
        co_return T(*state->outcome->value); // a copy: every caller gets the value
    }
}

template <typename T> bool SharedTask<T>::isDone() const
{
    return m_state->signal->fired;
}

template <typename T> QCoro::Task<T> withTimeout(QCoro::Task<T> task, int ms)
{
    auto outcome = std::make_shared<detail::Outcome<T>>();
    auto signal = std::make_shared<CompletionSignal>();
    auto timer = makeTimer();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, signal.get(), &CompletionSignal::fire);
    timer->start(ms);
    detail::drive<T>(std::move(task), outcome, signal.get());
    co_await signal->wait();
    timer->stop();
    // Neither filled means the timer fired first; the task keeps running in its driver, and its
    // later result lands only in the shared outcome.
    if (!outcome->value && !outcome->error)
        throw TimeoutError();
    co_return outcome->take();
}

} // namespace zelto
