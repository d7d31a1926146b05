#include "engine/app_lifecycle.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include <qcorotimer.h>

namespace zelto {

namespace {

// The hooks still running, and the timer whose timeout ends the wait: at the bound, or at once
// when the last hook ends.
struct ExitWait {
    int pending = 0;
    QPointer<QTimer> timer;
};

QCoro::Task<void> runHook(AppLifecycle::ExitHook hook, std::shared_ptr<ExitWait> wait)
{
    try {
        co_await hook();
    } catch (...) {
        // An exit hook that fails must not keep the others from finishing.
    }
    if (--wait->pending == 0 && wait->timer)
        wait->timer->start(0);
}

} // namespace

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent) {}

void AppLifecycle::addExitHook(ExitHook hook)
{
    m_exitHooks.append(std::move(hook));
}

QCoro::Task<void> AppLifecycle::runExitHooks(int boundMs)
{
    QTimer timer;
    timer.setSingleShot(true);
    auto wait = std::make_shared<ExitWait>(ExitWait{int(m_exitHooks.size()), &timer});
    for (const auto &hook : std::as_const(m_exitHooks))
        runHook(hook, wait);
    if (wait->pending == 0)
        co_return;
    timer.start(boundMs);
    co_await qCoro(timer).waitForTimeout();
}

} // namespace zelto
