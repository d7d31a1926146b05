#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWebSocket>
#include <QWebSocketServer>

namespace zelto::testing {

class FakeService;

// The service's realtime socket on loopback: a WebSocket server on 127.0.0.1 that records what
// every connection sent and pushes messages to the open ones. Connections are numbered from 0
// in the order they were accepted.
class FakeRealtime : public QObject
{
    Q_OBJECT
public:
    explicit FakeRealtime(QObject *parent = nullptr);
    ~FakeRealtime() override;

    // Makes the service's "/rt" answer name this server and the given token.
    void serve(FakeService &service, const QString &token);
    QString url() const; // ws://127.0.0.1:<port>

    int connectionCount() const { return int(m_connections.size()); }
    int openCount() const;
    QStringList received(int connection) const { return m_connections.at(connection).texts; }
    QString origin(int connection) const { return m_connections.at(connection).origin; }
    QByteArray userAgent(int connection) const { return m_connections.at(connection).userAgent; }

    // To every open connection.
    void push(const QString &type, const QJsonObject &data);
    void pushText(const QString &text);
    void pushBinary(const QByteArray &bytes);
    void closeAll();
    // Sends a ping to every open connection. A client answers a ping after everything that
    // came before it, so once pingsAnswered() every message pushed before has been handled by
    // the client and everything the client sent before has arrived here.
    void ping();
    bool pingsAnswered() const;
    // While refusing, the port takes no connections at all (each attempt is refused).
    void setRefusing(bool refusing);
    // From now on a connection counts only once its first text is {"auth": token, ...}; one
    // that sends anything else first is closed. Pushes then reach counted connections only.
    void requireAuth(const QString &token) { m_authToken = token; }

signals:
    void textReceived(int connection, const QString &text);
    void authenticated(int connection);

private:
    struct Connection {
        QPointer<QWebSocket> socket;
        QStringList texts;
        QString origin;
        QByteArray userAgent;
        int pingsSent = 0;
        int pongs = 0;
        bool authenticated = false;
    };
    void onConnection();
    void checkAuth(int connection, const QString &text);
    QList<QWebSocket *> pushTargets() const;

    QWebSocketServer m_server;
    quint16 m_port = 0;
    QList<Connection> m_connections;
    QString m_authToken;
};

} // namespace zelto::testing
