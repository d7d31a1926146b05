/*
 * Builds the three answer kinds and binds a channel name to a messenger: invokeMethod forwards to
 * Messenger::send under that name, and setMethodCallHandler installs the handler there. Without a
 * messenger, calls answer "not implemented" and handlers are dropped.
 */
#include "engine/method_channel.h"

#include "engine/messenger.h"

namespace zelto {

MethodResult MethodResult::success(const QVariant &value)
{
    return {Kind::success, value, {}, {}};
}

MethodResult MethodResult::error(const QString &code, const QString &message)
{
    return {Kind::error, {}, code, message};
}

MethodResult MethodResult::notImplemented()
{
    // A value-initialised result already has Kind::notImplemented with an empty value and empty
    // texts.
    return {};
}

MethodChannel::MethodChannel(Messenger *messenger, QString name) : m_messenger(messenger), m_name(std::move(name)) {}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(const QString &method, const QVariant &arguments) const
{
    if (!m_messenger)
        co_return MethodResult::notImplemented();
    // The call is made outside the co_await expression: g++ 12 destroys a temporary argument
    // of an awaited call twice.
    MethodCall call{method, arguments};
    QCoro::Task<MethodResult> answer = m_messenger->send(m_name, std::move(call));
    co_return co_await std::move(answer);
}

void MethodChannel::setMethodCallHandler(Handler handler) const
{
    if (m_messenger)
        m_messenger->setHandler(m_name, std::move(handler));
}

} // namespace zelto
