#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include <qcorotask.h>

namespace zelto {

class Messenger;

// The answer to one method call: success with a value, an error, or "not implemented".
struct MethodResult {
    enum class Kind { success, error, notImplemented };
    Kind kind = Kind::notImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;

    static MethodResult success(const QVariant &value = {});
    static MethodResult error(const QString &code, const QString &message = {});
    static MethodResult notImplemented();
    bool isSuccess() const { return kind == Kind::success; }
};

struct MethodCall {
    QString method;
    QVariant arguments;
};

// A named channel over the messenger. The handler side answers calls; the caller side
// awaits the answer, which always arrives queued on the event loop.
class MethodChannel
{
public:
    using Handler = std::function<MethodResult(const MethodCall &)>;

    MethodChannel(Messenger *messenger, QString name);

    const QString &name() const { return m_name; }
    QCoro::Task<MethodResult> invokeMethod(const QString &method, const QVariant &arguments = {}) const;
    void setMethodCallHandler(Handler handler) const;

private:
    Messenger *m_messenger;
    QString m_name;
};

} // namespace zelto
