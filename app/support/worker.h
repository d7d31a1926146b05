#pragma once

#include <QException>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include <qcorofuture.h>
#include <qcorotask.h>

namespace zelto {

// The result of work run in a background worker (Qt's global pool), or its failure thrown here
// as std::runtime_error with the same text.
template <typename Work> QCoro::Task<std::invoke_result_t<Work>> inWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    using Outcome = std::variant<Result, std::string>;
    // The future is a named local: GCC 12 destroys temporaries of a co_await expression twice.
    QFuture<Outcome> future = QtConcurrent::run([work]() -> Outcome {
        try {
            return work();
        } catch (const std::exception &error) {
            return std::string(error.what());
        }
    });
    Outcome outcome = co_await future;
    if (auto *error = std::get_if<std::string>(&outcome))
        throw std::runtime_error(*error);
    co_return std::get<Result>(std::move(outcome));
}

// Throws the failure that QtConcurrent wrapped as it was thrown in the worker: only a QException
// crosses a QFuture unwrapped. To be called in the handler of the wrapper.
[[noreturn]] inline void rethrowCause(const QUnhandledException &wrapped)
{
    if (wrapped.exception())
        std::rethrow_exception(wrapped.exception());
    throw;
}

} // namespace zelto
