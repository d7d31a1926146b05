// GLib first: its headers name struct members "signals", which Qt defines as a keyword.
#include <gio/gio.h>

#include "common/wait_for.h"
#include "secret_service_session.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QTest>

using zelto::testing::waitFor;

namespace {

// Bound for the keyring daemon's start, the wait for its default collection and each secret-tool
// run.
constexpr int startBoundMs = 15000;
const QString secretsService = QStringLiteral("org.freedesktop.secrets");

} // namespace

SecretServiceSession::SecretServiceSession()
{
    // The checks run in order and stop at the first failure. startKeyring sets its own message
    // when it fails, so the generic message appears only when the daemon started but no default
    // collection ever appeared.
    if (!m_home.isValid())
        m_failure = QStringLiteral("no temporary home");
    else if (!m_bus.failure().isEmpty())
        m_failure = m_bus.failure();
    else if (startKeyring() && !waitForDefaultCollection())
        m_failure = QStringLiteral("the Secret Service did not come up");
    // Only after success is the process-wide session bus address pointed at the private bus. Bus
    // clients in this process, such as the keychain library, then talk to it.
    if (m_failure.isEmpty())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address().toUtf8());
}

SecretServiceSession::~SecretServiceSession()
{
    // m_bus is destroyed after this body runs, and that closes the bus. Exit-on-close must already
    // be off by then.
    keepProcessWhenTheBusCloses();
    m_keyring.kill();
    m_keyring.waitForFinished(5000);
}

void SecretServiceSession::keepProcessWhenTheBusCloses()
{
    // The keychain library reaches the bus through GLib, whose shared session connection ends
    // the whole process when its bus goes away.
    if (!m_failure.isEmpty())
        return;
    // g_bus_get_sync returns a referenced shared connection, creating it if needed; the reference
    // is dropped once the flag is changed.
    if (GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
        g_dbus_connection_set_exit_on_close(bus, FALSE);
        g_object_unref(bus);
    }
}

QProcessEnvironment SecretServiceSession::environment() const
{
    // Starts from the test's own environment and overrides the bus address, home and XDG folders.
    // The daemon and secret-tool then keep their keyrings inside the temporary home.
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    environment.insert(QStringLiteral("HOME"), m_home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("run")));
    return environment;
}

bool SecretServiceSession::startKeyring()
{
    // XDG_RUNTIME_DIR must exist and be reachable by its owner only.
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_keyring.setProcessEnvironment(environment());
    // --foreground keeps the daemon as a child, so killing m_keyring stops it.
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {"--foreground", "--unlock", "--components=secrets"});
    if (!m_keyring.waitForStarted(startBoundMs)) {
        m_failure = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    // --unlock reads the new login keyring's password from standard input.
    m_keyring.write("zelto-test-password");
    // Closing standard input marks the end of the password.
    m_keyring.closeWriteChannel();
    return true;
}

bool SecretServiceSession::waitForDefaultCollection() const
{
    // A connection with its own name, so the probe does not touch the session default and can be
    // dropped afterwards.
    QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address(), QStringLiteral("secret-service-probe"));
    const bool ready = waitFor(
        [&] {
            // The service name can appear before the login collection exists, so the alias must be
            // checked too.
            if (!bus.interface()->isServiceRegistered(secretsService))
                return false;
            QDBusInterface service(secretsService, QStringLiteral("/org/freedesktop/secrets"),
                                   QStringLiteral("org.freedesktop.Secret.Service"), bus);
            const QDBusReply<QDBusObjectPath> alias = service.call(QStringLiteral("ReadAlias"), "default");
            // ReadAlias answers "/" while no collection holds the "default" alias.
            return alias.isValid() && alias.value().path() != QLatin1String("/");
        },
        startBoundMs);
    QDBusConnection::disconnectFromBus(QStringLiteral("secret-service-probe"));
    return ready;
}

QString SecretServiceSession::lookup(const QStringList &attributes) const
{
    QProcess tool;
    tool.setProcessEnvironment(environment());
    // The attributes are passed as alternating name and value, as secret-tool lookup expects.
    tool.start(QStringLiteral("secret-tool"), QStringList{"lookup"} + attributes);
    tool.waitForFinished(startBoundMs);
    // Output is empty when no secret matches, or when the tool fails or does not finish within the
    // bound.
    return QString::fromUtf8(tool.readAllStandardOutput());
}
