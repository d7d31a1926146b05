#include "support/async.h"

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

void fireAndForget(QCoro::Task<void> task)
{
    swallow(std::move(task));
}

} // namespace zelto
