#pragma once

#include <QObject>

#include <qcorosignal.h>
#include <qcorotask.h>

namespace zelto {

// Fires once when an awaited result is in; awaiting code checks its flag first.
class CompletionSignal : public QObject
{
    Q_OBJECT
public:
    bool fired = false;
    void fire()
    {
        if (fired)
            return;
        fired = true;
        emit completed();
    }
    QCoro::Task<void> wait()
    {
        if (!fired)
            co_await qCoro(this, &CompletionSignal::completed);
    }

signals:
    void completed();
};

} // namespace zelto
