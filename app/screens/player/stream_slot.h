#pragma once

#include "support/async.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

namespace zelto {

class AppState;
class Timer;

// The stream slot this device holds for one playback, from the gate's claim to its release:
// the gate hands it to the player it opens, the player keeps it beating while it plays, another
// device may take it over, and it is given back once, also when no player took it.
class StreamSlot : public QObject
{
    Q_OBJECT

public:
    static constexpr int beatEveryMs = 30000;
    // How long whoever gives a slot back waits for the service's answer at most.
    static constexpr int releaseWaitMs = 3000;

    explicit StreamSlot(AppState *app, QObject *parent = nullptr);
    // Gives the slot back unless that was done.
    ~StreamSlot() override;

    // Beats every 30 s with title() while playing() holds, and hears when another device of
    // the line takes the slot.
    void keep(std::function<QString()> title, std::function<bool()> playing);
    // Gives the slot back once; later calls give the same release.
    SharedTask<void> release();
    // Completes when release has ended or releaseWaitMs have passed; never fails.
    static QCoro::Task<void> awaitRelease(SharedTask<void> release);

signals:
    // Another device took the slot; screens: how many the line allows at once.
    void taken(qint64 screens);

private:
    QCoro::Task<void> beat();
    void onEvent(const QString &type, const QJsonObject &data);

    QPointer<AppState> m_app;
    std::function<QString()> m_title;
    std::function<bool()> m_playing;
    std::unique_ptr<Timer> m_beatTimer;
    QMetaObject::Connection m_events;
    std::optional<SharedTask<void>> m_release;
};

} // namespace zelto
