/*
 * Keeps one handler per channel name and answers send() with that handler's result, always after a
 * trip through the event loop. setHandler replaces an earlier handler for the same channel, and an
 * empty handler removes it.
 */
#include "engine/messenger.h"

#include <QPointer>
#include <QTimer>

#include <qcorotimer.h>

namespace zelto {

Messenger::Messenger(QObject *parent) : QObject(parent) {}

void Messenger::setHandler(const QString &channel, MethodChannel::Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

void Messenger::removeHandler(const QString &channel)
{
    m_handlers.remove(channel);
}

bool Messenger::hasHandler(const QString &channel) const
{
    return m_handlers.contains(channel);
}

QCoro::Task<MethodResult> Messenger::send(QString channel, MethodCall call)
{
    // Answers are always delivered queued, never inside the caller's stack.
    QPointer<Messenger> self(this);
    // The zero-length single-shot timer suspends the coroutine until the event loop next serves
    // timers; channel and call are held by value in the coroutine frame across it.
    QTimer tick;
    tick.setSingleShot(true);
    tick.start(0);
    co_await tick;
    // If the messenger was destroyed during the wait, the QPointer reads null and the handler map
    // is never touched.
    if (!self)
        co_return MethodResult::notImplemented();
    const auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd())
        co_return MethodResult::notImplemented();
    // Copied so a handler may replace or remove its own channel while running.
    const auto handler = it.value();
    co_return handler(call);
}

} // namespace zelto
