#pragma once

#include "engine/method_channel.h"

#include <QHash>
#include <QObject>

namespace zelto {

// In-process message routing between the host and the app logic. A call to a channel
// without a handler is answered "not implemented".
class Messenger : public QObject
{
    Q_OBJECT
public:
    explicit Messenger(QObject *parent = nullptr);

    void setHandler(const QString &channel, MethodChannel::Handler handler);
    void removeHandler(const QString &channel);
    bool hasHandler(const QString &channel) const;
    QCoro::Task<MethodResult> send(QString channel, MethodCall call);

private:
    QHash<QString, MethodChannel::Handler> m_handlers;
};

} // namespace zelto
