/*
 * Keeps one realtime socket to the service for the signed-in session and acts on the notices it
 * brings. rtConnect allows only one attempt per session epoch. realtimeAttempt fetches the address
 * and auth token, opens the socket within a time bound and sends the auth message, and listenTo
 * wires up pings, incoming messages and the socket's end. Every end, whether a failure or a close,
 * goes through rtClosed, which deletes the socket, counts a failure and, while m_rtWanted is set,
 * schedules another attempt through rtLater with a delay that grows with the failures. onRt
 * dispatches each message by type; a maintenance notice starts a probe that repeats until the
 * service reports maintenance over.
 */
#include "state/app_state.h"

#include "support/app_version.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/completion_signal.h"
#include "support/json_read.h"
#include "support/loopback.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QUrl>
#include <QWebSocket>

namespace zelto {

namespace {

constexpr int pingIntervalMs = 25 * 1000;
constexpr int connectBoundMs = 8 * 1000;
constexpr int maintenanceProbeMs = 20 * 1000;
// A pdata notice that arrives within 3 s of the last one acted on is ignored.
constexpr qint64 pdataSpacingMs = 3 * 1000;
// The service's messages are short notices; a longer one is no message of it, and Qt would
// otherwise gather up to 2 GiB of one before handing it over.
constexpr qint64 messageCap = 1 << 20;

// The socket carries the token: only a secure address, plain ws only on this machine.
bool allowedSocketUrl(const QUrl &url)
{
    // The scheme is compared in lower case, so "WSS" passes; plain "ws" passes only for a loopback
    // host.
    const QString scheme = url.scheme().toLower();
    return url.isValid() &&
           (scheme == QLatin1String("wss") || (scheme == QLatin1String("ws") && isLoopbackHost(url.host())));
}

// Opens the socket; true once it is connected, false when it failed or went away.
QCoro::Task<bool> openSocket(QWebSocket *socket, QUrl url)
{
    // The socket can be destroyed during the wait, so the result is read through a guard, and
    // destruction also settles the wait.
    QPointer<QWebSocket> guard(socket);
    CompletionSignal settled;
    QObject::connect(socket, &QWebSocket::connected, &settled, &CompletionSignal::fire);
    QObject::connect(socket, &QWebSocket::disconnected, &settled, &CompletionSignal::fire);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &settled,
                     &CompletionSignal::fire);
    QObject::connect(socket, &QObject::destroyed, &settled, &CompletionSignal::fire);
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", appUserAgent);
    socket->open(request);
    co_await settled.wait();
    // Any of connected, disconnected, error or destroyed settles the wait; only a socket that
    // still exists and is connected counts as open.
    co_return guard && guard->state() == QAbstractSocket::ConnectedState;
}

QString compactText(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

QCoro::Task<void> AppState::rtConnect()
{
    if (m_guest || !m_session)
        co_return;
    // The flag is set before the early returns, so an attempt already under way, or a later close
    // of the current socket, still leads to a retry.
    m_rtWanted = true;
    // An attempt of an earlier session does not count: it closes its socket and ends.
    if (m_socket || m_rtConnecting == m_sessionEpoch)
        co_return;
    // m_rtConnecting is cleared only if it still holds this epoch, so an attempt of a newer
    // session keeps its mark.
    const quint64 epoch = m_sessionEpoch;
    m_rtConnecting = epoch;
    QPointer<AppState> self(this);
    co_await realtimeAttempt(sessionTicket());
    if (self && m_rtConnecting == epoch)
        m_rtConnecting.reset();
}

QCoro::Task<void> AppState::realtimeAttempt(SessionTicket ticket)
{
    QPointer<AppState> self(this);
    // Signed out, or signed in again, meanwhile: the socket would be the previous account's.
    QPointer<QWebSocket> socket;
    try {
        const QString user = (co_await userToken()).value_or(QString());
        if (!ticket.holds())
            co_return;
        const QJsonObject config = co_await service()->rtConfig(user);
        if (!ticket.holds())
            co_return;
        const QString address = json::text(config, u"ws");
        // With no address no socket is made, and m_rtFails is left as it is, so the retry delay
        // does not grow.
        if (address.isEmpty()) {
            if (m_rtWanted)
                rtLater();
            co_return;
        }
        const QUrl url(address);
        // A refused address goes through the catch below like a failed connection: it counts as a
        // failure and a retry follows.
        if (!allowedSocketUrl(url))
            throw std::runtime_error("socket address refused");
        socket = new QWebSocket(QStringLiteral("https://") + url.host(), QWebSocketProtocol::VersionLatest, this);
        socket->setMaxAllowedIncomingMessageSize(messageCap);
        socket->setMaxAllowedIncomingFrameSize(messageCap);
        // After 8 s withTimeout throws TimeoutError, which ends in the catch; the open itself
        // keeps running there.
        const bool open = co_await withTimeout(openSocket(socket, url), connectBoundMs);
        if (!self)
            co_return;
        if (!open)
            throw std::runtime_error("socket refused");
        // If realtime was switched off or the session changed while the socket opened, it is
        // closed without counting a failure.
        if (!m_rtWanted || !ticket.holds()) {
            socket->close();
            socket->deleteLater();
            co_return;
        }
        m_socket = socket;
        // A success resets the count, so the next retry waits 3 s again.
        m_rtFails = 0;
        socket->sendTextMessage(compactText({{"auth", json::text(config, u"tok")}, {"sub", QJsonArray()}}));
        listenTo(socket);
    } catch (...) {
        if (!self)
            co_return;
        // If the session changed, the socket is only deleted; otherwise rtClosed counts the
        // failure, even when no socket was made.
        if (socket)
            socket->abort();
        if (!ticket.holds()) {
            if (socket)
                socket->deleteLater();
            co_return;
        }
        rtClosed(socket);
    }
}

void AppState::listenTo(QWebSocket *socket)
{
    // The ping lambda uses the socket as its context, so it stops when the socket is deleted.
    m_pingTimer = makeTimer();
    connect(m_pingTimer.get(), &Timer::timeout, socket,
            [socket] { socket->sendTextMessage(QStringLiteral(R"({"type":"ping"})")); });
    m_pingTimer->start(pingIntervalMs);
    connect(socket, &QWebSocket::textMessageReceived, this, &AppState::readRealtimeMessage);
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &bytes) {
        // Binary frames are taken only as strict UTF-8 text; invalid bytes drop the frame.
        QStringDecoder strict(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = strict.decode(bytes);
        if (!strict.hasError())
            readRealtimeMessage(text);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { rtClosed(socket); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket] { rtClosed(socket); });
}

void AppState::rtClosed(QWebSocket *socket)
{
    if (socket) {
        // Cutting all of the socket's connections to this object keeps disconnected and error from
        // both running rtClosed for one socket.
        disconnect(socket, nullptr, this, nullptr);
        socket->deleteLater();
    }
    // Only the current socket's end counts; the late end of a replaced one changes nothing.
    if (m_socket && m_socket != socket)
        return;
    if (m_pingTimer)
        m_pingTimer->stop();
    m_socket = nullptr;
    ++m_rtFails;
    if (m_rtWanted)
        rtLater();
}

void AppState::rtLater()
{
    // The delay is min(3 × max(fails, 1), 60) seconds: 0 or 1 failures give 3 s, 4 give 12 s, 20
    // or more give 60 s.
    const int seconds = qMin(3 * qMax(m_rtFails, 1), 60);
    m_reconnectTimer = makeTimer();
    m_reconnectTimer->setSingleShot(true);
    connect(m_reconnectTimer.get(), &Timer::timeout, this, [this] { fireAndForget(rtConnect()); });
    m_reconnectTimer->start(seconds * 1000);
}

void AppState::rtClose(bool keepWanted)
{
    if (!keepWanted)
        m_rtWanted = false;
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    if (m_pingTimer)
        m_pingTimer->stop();
    QWebSocket *socket = m_socket;
    if (!socket)
        return;
    // rtClosed runs before close() and cuts the connections, so the disconnected signal of close()
    // is not handled again. It still counts one failure, and with keepWanted it schedules a retry.
    rtClosed(socket);
    socket->close();
}

void AppState::readRealtimeMessage(const QString &text)
{
    try {
        // Only a JSON object is taken, and its data must be absent or an object; absent data
        // reaches onRt as an empty object.
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        if (!document.isObject())
            return;
        const QJsonObject message = document.object();
        const QJsonValue data = message.value(QStringLiteral("data"));
        if (!data.isUndefined() && !data.isObject())
            return;
        onRt(json::text(message, u"type"), data.toObject());
    } catch (...) {
        // A message that cannot be acted on is dropped.
    }
}

void AppState::onRt(const QString &type, const QJsonObject &data)
{
    // Every message is emitted, including types not handled below.
    emit event(type, data);
    if (type == QLatin1String("pdata")) {
        onPdata(data);
    } else if (type == QLatin1String("sub")) {
        fireAndForget(sync(true));
    } else if (type == QLatin1String("profiles")) {
        fireAndForget(loadProfiles());
    } else if (type == QLatin1String("app_update")) {
        emit releaseCheckDue();
    } else if (type == QLatin1String("site")) {
        const QJsonValue maint = data.value(QStringLiteral("maint"));
        // Only the numbers 1 and 0 switch maintenance; any other value is ignored.
        if (maint.isDouble() && maint.toDouble() == 1)
            enterMaintenance(json::text(data, u"t"), json::text(data, u"m"));
        else if (maint.isDouble() && maint.toDouble() == 0)
            exitMaintenance();
    }
}

void AppState::onPdata(const QJsonObject &data)
{
    if (!m_profile)
        return;
    // A notice without p applies to any entered profile; one with p applies only when p matches
    // the decimal id as text.
    if (data.contains(QStringLiteral("p")) && json::text(data, u"p") != QString::number(m_profile->id))
        return;
    const qint64 now = monotonicMs();
    // With the last notice at 10000 ms, one at 13000 is dropped (3000 ≤ 3000) and one at 13001 is
    // acted on.
    if (m_lastPdata && now - *m_lastPdata <= pdataSpacingMs)
        return;
    m_lastPdata = now;
    fireAndForget(flushThenLoad());
}

void AppState::enterMaintenance(const QString &title, const QString &message)
{
    // A second notice during maintenance keeps the first title and message and does not restart
    // the probe.
    if (m_maintTitle)
        return;
    m_maintTitle = title;
    m_maintMessage = message;
    m_maintTimer = makeTimer();
    connect(m_maintTimer.get(), &Timer::timeout, this, [this] { fireAndForget(probeMaintenance()); });
    m_maintTimer->start(maintenanceProbeMs);
    notify();
}

QCoro::Task<void> AppState::probeMaintenance()
{
    QPointer<AppState> self(this);
    const bool still = co_await service()->stillMaintenance();
    // A failed probe throws and is dropped by fireAndForget; maintenance stays on until a later
    // probe or notice ends it.
    if (self && !still)
        exitMaintenance();
}

void AppState::exitMaintenance()
{
    if (!m_maintTitle)
        return;
    m_maintTitle.reset();
    m_maintMessage.reset();
    m_maintTimer.reset();
    notify();
    // With a session, the line is synced again and the socket is reconnected.
    if (m_session) {
        fireAndForget(sync(true));
        fireAndForget(rtConnect());
    }
}

} // namespace zelto
