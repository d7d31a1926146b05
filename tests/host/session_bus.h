#pragma once

#include <QProcess>
#include <QString>

// A private D-Bus session bus (its own dbus-daemon) for the life of the object.
class SessionBus
{
public:
    SessionBus();
    ~SessionBus();
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;

    const QString &address() const { return m_address; }
    // Empty when the bus came up; else what went wrong.
    const QString &failure() const { return m_failure; }

private:
    QProcess m_daemon;
    QString m_address;
    QString m_failure;
};
