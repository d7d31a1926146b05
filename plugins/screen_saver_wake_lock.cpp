/*
 * Holds the idle inhibition through three pieces of state: what the caller wants, whether an
 * Inhibit call is still in flight, and the cookie of a grant to give back. setHeld starts at most
 * one Inhibit at a time. Its reply lands in onInhibited, which gives the grant back at once if the
 * caller has let go meanwhile. UnInhibit is sent without waiting for its answer.
 */
#include "plugins/screen_saver_wake_lock.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace zelto {

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage call(const QString &method)
{
    // The service name also serves as the interface name.
    return QDBusMessage::createMethodCall(service, path, service, method);
}

} // namespace

ScreenSaverWakeLock::ScreenSaverWakeLock(QDBusConnection bus) : m_bus(std::move(bus)) {}

ScreenSaverWakeLock::~ScreenSaverWakeLock()
{
    unInhibit();
}

void ScreenSaverWakeLock::setHeld(bool held)
{
    m_wanted = held;
    // No second Inhibit goes out while one is pending; onInhibited compares the pending reply
    // against m_wanted instead.
    if (held && !m_cookie && !m_asking)
        inhibit();
    else if (!held)
        unInhibit();
}

void ScreenSaverWakeLock::inhibit()
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage message = call(QStringLiteral("Inhibit"));
    // The two arguments are the application name and the reason given to the idle service.
    message << QStringLiteral("Zelto TV") << QStringLiteral("Playing video");
    m_asking = true;
    // The watcher is parented to this object, so it goes with the lock if no reply comes; after a
    // reply, deleteLater frees it.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *finished) {
        const QDBusPendingReply<uint> reply = *finished;
        finished->deleteLater();
        // A failed reply stores an empty cookie, so nothing is held and inhibited() reports false;
        // m_asking is cleared, so a later setHeld(true) tries again.
        onInhibited(reply.isValid() ? std::optional<uint>(reply.value()) : std::nullopt);
    });
}

// The viewer may have stopped while the service was answering.
void ScreenSaverWakeLock::onInhibited(std::optional<uint> cookie)
{
    m_asking = false;
    m_cookie = cookie;
    if (!m_wanted)
        unInhibit();
}

void ScreenSaverWakeLock::unInhibit()
{
    if (!m_cookie)
        return;
    QDBusMessage message = call(QStringLiteral("UnInhibit"));
    message << *m_cookie;
    // The cookie is cleared before the call is sent, so a second unInhibit does nothing even while
    // the first is in flight.
    m_cookie.reset();
    m_bus.asyncCall(message);
}

} // namespace zelto
