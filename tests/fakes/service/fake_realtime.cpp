/*
 * Runs a loopback WebSocket server and keeps one Connection record per accepted socket, indexed by
 * order of acceptance. Each socket's handlers capture that index, and the signals report it.
 * Incoming texts are recorded, checked against the auth token when requireAuth has set one, and
 * only then announced through textReceived. Pushes go to the sockets that pushTargets() picks, and
 * ping() with pingsAnswered() pairs the pings sent with the pongs received for each connection.
 */
#include "fake_realtime.h"

#include "fake_service.h"

#include <QJsonDocument>
#include <algorithm>

namespace zelto::testing {

FakeRealtime::FakeRealtime(QObject *parent)
    : QObject(parent), m_server(QStringLiteral("fake realtime"), QWebSocketServer::NonSecureMode)
{
    // Port 0 lets the system choose a free port. It is kept in m_port so url() stays valid and
    // setRefusing can listen on the same port again.
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    connect(&m_server, &QWebSocketServer::newConnection, this, &FakeRealtime::onConnection);
}

FakeRealtime::~FakeRealtime()
{
    closeAll();
}

void FakeRealtime::serve(FakeService &service, const QString &token)
{
    service.setRealtime(url(), token);
}

QString FakeRealtime::url() const
{
    return QStringLiteral("ws://127.0.0.1:%1").arg(m_port);
}

int FakeRealtime::openCount() const
{
    int open = 0;
    for (const Connection &connection : m_connections)
        open += connection.socket && connection.socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

void FakeRealtime::onConnection()
{
    // Drains every pending connection, since one newConnection signal may stand for more than one.
    // Records are only appended, never removed, so the captured index stays valid.
    while (QWebSocket *socket = m_server.nextPendingConnection()) {
        const int index = int(m_connections.size());
        m_connections.append({socket, {}, socket->origin(), socket->request().rawHeader("User-Agent")});
        // Parented to this object, so sockets go away with it. The record's QPointer becomes null
        // if a socket is deleted sooner.
        socket->setParent(this);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, index](const QString &text) {
            // The text is recorded and the auth state updated before the signal, so a connected
            // slot already sees both.
            m_connections[index].texts.append(text);
            checkAuth(index, text);
            emit textReceived(index, text);
        });
        connect(socket, &QWebSocket::pong, this, [this, index] { m_connections[index].pongs += 1; });
    }
}

void FakeRealtime::checkAuth(int connection, const QString &text)
{
    Connection &peer = m_connections[connection];
    // When a token is required, a connection's first text decides: a match marks it authenticated,
    // and later texts return here at once.
    if (m_authToken.isEmpty() || peer.authenticated)
        return;
    // Text that is not a JSON object parses to an empty object. Its missing "auth" never matches a
    // non-empty token, so the connection is closed with the policy-violation code.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.value("auth").toString() != m_authToken) {
        peer.socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
        return;
    }
    peer.authenticated = true;
    emit authenticated(connection);
}

QList<QWebSocket *> FakeRealtime::pushTargets() const
{
    QList<QWebSocket *> targets;
    for (const Connection &connection : m_connections)
        if (connection.socket && (m_authToken.isEmpty() || connection.authenticated))
            targets.append(connection.socket);
    return targets;
}

void FakeRealtime::push(const QString &type, const QJsonObject &data)
{
    const QJsonObject message{{"type", type}, {"data", data}};
    pushText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void FakeRealtime::pushText(const QString &text)
{
    for (QWebSocket *socket : pushTargets())
        socket->sendTextMessage(text);
}

void FakeRealtime::pushBinary(const QByteArray &bytes)
{
    for (QWebSocket *socket : pushTargets())
        socket->sendBinaryMessage(bytes);
}

void FakeRealtime::closeAll()
{
    for (const Connection &connection : std::as_const(m_connections))
        if (connection.socket)
            connection.socket->close();
}

void FakeRealtime::ping()
{
    for (Connection &connection : m_connections) {
        // Pings are counted only for sockets connected at that moment, which matches pingsAnswered
        // skipping sockets that are not open.
        if (connection.socket && connection.socket->state() == QAbstractSocket::ConnectedState) {
            connection.socket->ping();
            connection.pingsSent += 1;
        }
    }
}

bool FakeRealtime::pingsAnswered() const
{
    // True when there are no connections or none is open.
    return std::all_of(m_connections.begin(), m_connections.end(), [](const Connection &connection) {
        const bool open = connection.socket && connection.socket->state() == QAbstractSocket::ConnectedState;
        return !open || connection.pongs == connection.pingsSent;
    });
}

void FakeRealtime::setRefusing(bool refusing)
{
    // Closing the server stops it from listening. Listening resumes on the saved port, and only
    // when the server is not already listening.
    if (refusing)
        m_server.close();
    else if (!m_server.isListening())
        m_server.listen(QHostAddress::LocalHost, m_port);
}

} // namespace zelto::testing
