#pragma once

#include "support/http_transport.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>

namespace zelto::testing {

struct RecordedRequest {
    QByteArray method;
    QByteArray path;     // without the query, still percent-encoded as sent
    QByteArray rawQuery; // as sent, without "?"
    HttpHeaders headers; // in the order sent, names as sent
    QByteArray body;

    QByteArray header(const QByteArray &name) const; // case-insensitive, "" when absent
    bool hasHeader(const QByteArray &name) const;
    // Decoded query value ("+" as space, percent-decoded), "" when absent.
    QString queryValue(const QString &key) const;
    QList<QPair<QString, QString>> queryItems() const; // decoded, in order
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    HttpHeaders headers;            // Content-Length is added unless omitContentLength or chunked
    bool stall = false;             // accept the request and never answer
    bool omitContentLength = false; // body ends when the connection closes
    bool chunked = false;           // Transfer-Encoding: chunked in chunkSize pieces
    int chunkSize = 64 * 1024;
    qint64 truncateAfter = -1; // close the connection after this many body bytes
    qint64 holdAfter = -1;     // send this many body bytes, the rest at releaseHeld()
    bool closeWithoutReply = false;

    static ScriptedReply json(const QByteArray &body, int status = 200);
    static ScriptedReply text(const QByteArray &body, int status = 200, const QByteArray &contentType = "text/plain");
    // The body, or the byte range the request asks for ("Range: bytes=first-last", last or
    // first optional) as 206 with its Content-Range; a range beyond the body gets 416.
    static ScriptedReply ranged(const QByteArray &body, const RecordedRequest &request, const QByteArray &contentType);
};

// A scriptable HTTP/1.1 server on 127.0.0.1 (port chosen by the system) over a raw QTcpServer,
// so that it can stall, hold, omit Content-Length, send chunked or truncated bodies.
// Every request is recorded. One request per connection (Connection: close).
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedReply(const RecordedRequest &)>;

    // Listens on the given port, by default one the system chooses; a taken port leaves the
    // server closed (isListening() false, errorString() says why).
    explicit FakeHttpServer(QObject *parent = nullptr, quint16 port = 0);
    // The same over TLS with the given certificate and key: an https origin.
    explicit FakeHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool isListening() const { return m_server->isListening(); }
    QString errorString() const { return m_server->errorString(); }
    quint16 port() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>, https over TLS

    // Handler for a method and an exact path.
    void route(const QByteArray &method, const QByteArray &path, Handler handler);
    // Handler for every request no route matches; default: 404.
    void setFallback(Handler handler);
    // One-shot replies for a method and a path, used before its route, in order.
    void enqueue(const QByteArray &method, const QByteArray &path, ScriptedReply reply);

    // Replies held by holdAfter, and sending the rest of each and closing its connection.
    int heldCount() const { return int(m_held.size()); }
    void releaseHeld();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &path) const;
    void clearRequests() { m_requests.clear(); }
    // Off, requests are only signalled, not kept: a server that runs for hours stays small.
    void setKeepsRequests(bool keep) { m_keepsRequests = keep; }

signals:
    void requestReceived(const zelto::testing::RecordedRequest &request);

private:
    void listen(quint16 port);
    void onConnection();
    ScriptedReply replyFor(const RecordedRequest &request);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QByteArray, Handler> m_routes;              // key "METHOD path"
    QHash<QByteArray, QList<ScriptedReply>> m_queued; // key "METHOD path"
    Handler m_fallback = [](const RecordedRequest &) { return ScriptedReply::text("not found", 404); };
    QList<RecordedRequest> m_requests;
    bool m_keepsRequests = true;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_held;
};

} // namespace zelto::testing
