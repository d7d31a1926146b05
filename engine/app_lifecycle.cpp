#include "engine/app_lifecycle.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace zelto {

namespace {

QCoro::Task<void> runHook(AppLifecycle::ExitHook hook, std::shared_ptr<int> pending, QPointer<QEventLoop> loop)
{
    try {
        co_await hook();
    } catch (...) {
        // An exit hook that fails must not keep the others from finishing.
    }
    if (--*pending == 0 && loop)
        loop->quit();
}

} // namespace

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent) {}

void AppLifecycle::addExitHook(ExitHook hook)
{
    m_exitHooks.append(std::move(hook));
}

QCoro::Task<void> AppLifecycle::runExitHooks(int boundMs)
{
    if (m_exitHooks.isEmpty())
        co_return;
    QEventLoop loop;
    auto pending = std::make_shared<int>(int(m_exitHooks.size()));
    for (const auto &hook : std::as_const(m_exitHooks))
        runHook(hook, pending, &loop);
    if (*pending > 0) {
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    co_return;
}

} // namespace zelto
