/*
 * Starts a private dbus-daemon and takes the first line it prints as the bus address, recording a
 * failure when none arrives. The destructor kills the daemon.
 */
#include "session_bus.h"

SessionBus::SessionBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    while (m_daemon.waitForReadyRead(15000) && !m_daemon.canReadLine()) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty())
        m_failure = QStringLiteral("dbus-daemon gave no address: ") + m_daemon.errorString();
}

SessionBus::~SessionBus()
{
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}
