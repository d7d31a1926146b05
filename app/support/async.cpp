#include "support/async.h"

#include "support/completion_signal.h"

namespace zelto {

namespace {

QCoro::Task<void> swallow(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // Work nobody awaits has nobody to report to.
    }
}

} // namespace

QCoro::Task<void> nextTurn()
{
    CompletionSignal turned;
    QMetaObject::invokeMethod(&turned, &CompletionSignal::fire, Qt::QueuedConnection);
    co_await turned.wait();
}

void fireAndForget(QCoro::Task<void> task)
{
    swallow(std::move(task));
}

} // namespace zelto
