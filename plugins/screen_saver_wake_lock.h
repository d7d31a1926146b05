#pragma once

#include "engine/wake_lock.h"

#include <QDBusConnection>
#include <QObject>
#include <optional>

namespace zelto {

// The wake lock of a Linux desktop: an inhibition of the session's idle service
// (org.freedesktop.ScreenSaver on the session bus), asked for and given back without waiting
// for the answers. Without that service nothing is held.
class ScreenSaverWakeLock final : public QObject, public WakeLock
{
    Q_OBJECT
public:
    explicit ScreenSaverWakeLock(QDBusConnection bus = QDBusConnection::sessionBus());
    ~ScreenSaverWakeLock() override;

    void setHeld(bool held) override;
    // Whether the idle service has granted the inhibition that is held.
    bool inhibited() const { return m_cookie.has_value(); }

private:
    void inhibit();
    void onInhibited(std::optional<uint> cookie);
    void unInhibit();

    QDBusConnection m_bus;
    bool m_wanted = false;
    bool m_asking = false;
    std::optional<uint> m_cookie;
};

} // namespace zelto
