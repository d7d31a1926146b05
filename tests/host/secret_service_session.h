#pragma once

#include "session_bus.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private D-Bus session bus with gnome-keyring's Secret Service, its login keyring created
// and unlocked in a temporary home. While it runs, this process uses that bus.
class SecretServiceSession
{
public:
    SecretServiceSession();
    ~SecretServiceSession();
    SecretServiceSession(const SecretServiceSession &) = delete;
    SecretServiceSession &operator=(const SecretServiceSession &) = delete;

    // Empty when the session came up; else what went wrong.
    const QString &failure() const { return m_failure; }
    // The secret stored under these attributes, read by the system's own tool.
    QString lookup(const QStringList &attributes) const;

private:
    bool startKeyring();
    bool waitForDefaultCollection() const;
    void keepProcessWhenTheBusCloses();
    QProcessEnvironment environment() const;

    QTemporaryDir m_home;
    SessionBus m_bus;
    QProcess m_keyring;
    QString m_failure;
};
