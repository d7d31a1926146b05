/*
 * Implements a scripted HTTP/1.1 server on the loopback address, over either a plain or a TLS
 * QTcpServer. Each accepted socket collects bytes in its own buffer until parseRequest finds a
 * complete head and body. The request is then recorded, signalled and answered by replyFor, which
 * tries a queued one-shot reply first, then an exact route, then the fallback. writeReply builds
 * the response by hand, so a reply can be chunked, truncated, sent without Content-Length, held
 * partway until releaseHeld, or replaced by a bare close.
 */
#include "fakes/fake_http_server.h"

#include <QSslServer>
#include <QTimer>
#include <optional>
#include <utility>

namespace zelto::testing {

namespace {

// Reason phrase for the status line; any unlisted status still gets a non-empty phrase, Status.
QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Parses one request from the front of buffer; false while it is incomplete.
bool parseRequest(QByteArray &buffer, RecordedRequest &out)
{
    // Nothing is parsed until the blank line that ends the head has arrived; every call scans
    // again from the start of the buffer.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    // The request line is split on single spaces into method and target; missing parts are left
    // empty through value().
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    RecordedRequest request;
    request.method = start.value(0);
    const QByteArray target = start.value(1);
    const qsizetype q = target.indexOf('?');
    request.path = q < 0 ? target : target.left(q);
    request.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Lines were split on LF only, so a trailing CR is dropped; lines with no name before a
        // colon are skipped.
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon);
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    // The body follows the four bytes of the blank line. For example, if the blank line starts at
    // 100 and Content-Length is 5, the body is bytes 104 to 108, and the request is complete once
    // 109 bytes are buffered.
    const qsizetype bodyStart = headEnd + 4;
    if (buffer.size() - bodyStart < contentLength)
        return false;
    request.body = buffer.mid(bodyStart, contentLength);
    // Only the parsed request is removed, so bytes after it stay in the buffer.
    buffer.remove(0, bodyStart + contentLength);
    out = std::move(request);
    return true;
}

// Writes the reply, or its start when it is held; returns what a held reply keeps back.
QByteArray writeReply(QTcpSocket *socket, const ScriptedReply &reply)
{
    // A bare close with no status line, used to test a dropped connection.
    if (reply.closeWithoutReply) {
        socket->disconnectFromHost();
        return {};
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    // Chunked replies carry no Content-Length. Otherwise the length is the full body size even
    // when truncateAfter or holdAfter sends less, so the client sees a short body.
    if (reply.chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else if (!reply.omitContentLength)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    QByteArray out = head;

    const QByteArray body = reply.truncateAfter >= 0 ? reply.body.left(reply.truncateAfter) : reply.body;
    if (reply.chunked) {
        // A chunkSize below 1 is raised to 1 so the loop always advances. For example, a 10-byte
        // body with chunkSize 4 goes out as chunks of 4, 4 and 2 bytes, each preceded by its size
        // in hex.
        const qsizetype size = qMax(1, reply.chunkSize);
        for (qsizetype at = 0; at < body.size(); at += size) {
            const QByteArray piece = body.mid(at, size);
            out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
        }
        // A truncated chunked body leaves out the final zero chunk.
        if (reply.truncateAfter < 0)
            out += "0\r\n\r\n";
    } else if (reply.holdAfter >= 0) {
        socket->write(out + body.left(reply.holdAfter));
        return body.mid(reply.holdAfter);
    } else {
        out += body;
    }
    // One write: split small writes wait on delayed acknowledgements.
    socket->write(out);
    socket->disconnectFromHost();
    return {};
}

struct ByteRange {
    qsizetype first;
    qsizetype last; // inclusive
};

// "first-last", "first-" or "-count" of a body of size bytes; none when it cannot be served.
std::optional<ByteRange> byteRange(const QByteArray &spec, qsizetype size)
{
    const QList<QByteArray> bounds = spec.split('-');
    bool hasFirst = false;
    bool hasLast = false;
    const qsizetype first = bounds.value(0).toLongLong(&hasFirst);
    const qsizetype last = bounds.value(1).toLongLong(&hasLast);
    // Anything other than exactly one dash is refused, and so is a range with neither side a
    // number.
    if (bounds.size() != 2 || (!hasFirst && !hasLast))
        return std::nullopt;
    // Examples with a size of 10: "2-5" gives 2 to 5, "7-" gives 7 to 9, and "-3" gives 7 to 9.
    // "4-99" is clamped to 4 to 9, and "-20" starts at 0.
    const ByteRange range = hasFirst ? ByteRange{first, hasLast ? qMin(last, size - 1) : size - 1}
                                     : ByteRange{qMax<qsizetype>(0, size - last), size - 1};
    // A range with no bytes to serve is refused. With a size of 10, "10-" starts at the end and
    // "5-2" runs backwards, so both give none.
    if (range.first >= size || range.first > range.last)
        return std::nullopt;
    return range;
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // The first header with the name wins; later duplicates are never returned.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &pair : headers)
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QList<QPair<QString, QString>> RecordedRequest::queryItems() const
{
    QList<QPair<QString, QString>> items;
    // Empty parts, such as those left by a trailing &, are skipped, and a part without = gives an
    // empty value.
    for (const QByteArray &part : rawQuery.split('&')) {
        if (part.isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        QByteArray key = eq < 0 ? part : part.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        // + becomes a space before percent-decoding, so a literal plus sent as %2B survives as a
        // plus.
        key.replace('+', ' ');
        value.replace('+', ' ');
        items.append({QString::fromUtf8(QByteArray::fromPercentEncoding(key)),
                      QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return items;
}

QString RecordedRequest::queryValue(const QString &key) const
{
    // The first match wins when a key repeats; each call decodes the whole query again.
    for (const auto &[k, v] : queryItems())
        if (k == key)
            return v;
    return {};
}

ScriptedReply ScriptedReply::json(const QByteArray &body, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", "application/json"}};
    return reply;
}

ScriptedReply ScriptedReply::text(const QByteArray &body, int status, const QByteArray &contentType)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {{"Content-Type", contentType}};
    return reply;
}

ScriptedReply ScriptedReply::ranged(const QByteArray &body, const RecordedRequest &request,
                                    const QByteArray &contentType)
{
    const QByteArray range = request.header("Range").trimmed();
    ScriptedReply reply = text(body, 200, contentType);
    reply.headers.emplaceBack("Accept-Ranges", "bytes");
    // Without a bytes= Range header, the whole body is answered with 200, still advertising
    // Accept-Ranges.
    if (!range.startsWith("bytes="))
        return reply;
    const QByteArray size = QByteArray::number(body.size());
    // mid(6) drops the "bytes=" prefix. A list of several ranges contains more than one dash, so
    // it is refused with 416.
    const std::optional<ByteRange> wanted = byteRange(range.mid(6), body.size());
    if (!wanted) {
        ScriptedReply refused = text({}, 416, contentType);
        refused.headers.emplaceBack("Content-Range", "bytes */" + size);
        return refused;
    }
    reply.status = 206;
    // For example, a 10-byte body asked for with bytes=2-5 gives 206, the four bytes from 2 to 5,
    // and Content-Range bytes 2-5/10.
    reply.body = body.mid(wanted->first, wanted->last - wanted->first + 1);
    reply.headers.emplaceBack("Content-Range", "bytes " + QByteArray::number(wanted->first) + '-' +
                                                   QByteArray::number(wanted->last) + '/' + size);
    return reply;
}

FakeHttpServer::FakeHttpServer(QObject *parent, quint16 port)
    : QObject(parent), m_server(std::make_unique<QTcpServer>())
{
    listen(port);
}

FakeHttpServer::FakeHttpServer(const QSslConfiguration &tls, QObject *parent) : QObject(parent)
{
    // The TLS configuration is set before listening, so every accepted connection handshakes with
    // it.
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    m_server = std::move(server);
    listen(0);
}

void FakeHttpServer::listen(quint16 port)
{
    // A TLS connection is pending only once its handshake is done.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeHttpServer::onConnection);
    // The server stops the process only when the system-chosen port fails; a taken fixed port
    // leaves the server closed for the caller to check.
    if (!m_server->listen(QHostAddress::LocalHost, port) && port == 0)
        qFatal("fake HTTP server could not listen");
}

FakeHttpServer::~FakeHttpServer() = default;

quint16 FakeHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeHttpServer::baseUrl() const
{
    // An m_server that is a QSslServer means https; the host is always the loopback address the
    // server listens on.
    const bool secure = qobject_cast<const QSslServer *>(m_server.get()) != nullptr;
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(secure ? "https" : "http").arg(port()));
}

void FakeHttpServer::route(const QByteArray &method, const QByteArray &path, Handler handler)
{
    // A second route for the same method and path replaces the first.
    m_routes.insert(method + ' ' + path, std::move(handler));
}

void FakeHttpServer::setFallback(Handler handler)
{
    m_fallback = std::move(handler);
}

void FakeHttpServer::enqueue(const QByteArray &method, const QByteArray &path, ScriptedReply reply)
{
    // Queued replies are appended, so several for one key are used in the order they were given.
    m_queued[method + ' ' + path].append(std::move(reply));
}

void FakeHttpServer::releaseHeld()
{
    // The exchange empties the held list, so each held reply is released only once; a socket
    // already deleted shows as a null QPointer and is skipped.
    for (const auto &[socket, rest] : std::exchange(m_held, {})) {
        if (!socket)
            continue;
        socket->write(rest);
        socket->disconnectFromHost();
    }
}

QList<RecordedRequest> FakeHttpServer::requestsTo(const QByteArray &path) const
{
    QList<RecordedRequest> out;
    for (const auto &request : m_requests)
        if (request.path == path)
            out.append(request);
    return out;
}

ScriptedReply FakeHttpServer::replyFor(const RecordedRequest &request)
{
    const QByteArray key = request.method + ' ' + request.path;
    // A queued reply is consumed and takes precedence over the route; an emptied queue falls
    // through to the route.
    if (auto queued = m_queued.find(key); queued != m_queued.end() && !queued->isEmpty())
        return queued->takeFirst();
    if (auto it = m_routes.constFind(key); it != m_routes.constEnd())
        return it.value()(request);
    return m_fallback(request);
}

void FakeHttpServer::onConnection()
{
    // Takes every pending connection, since one signal may stand for several.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Turns off the delaying of small writes so replies go out at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // The socket deletes itself once it is disconnected, whether by the peer or by writeReply.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // One buffer per connection, held by the lambda, keeps growing across readyRead calls
        // until a request is complete.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            RecordedRequest request;
            if (!parseRequest(*buffer, request))
                return;
            if (m_keepsRequests)
                m_requests.append(request);
            emit requestReceived(request);
            const ScriptedReply reply = replyFor(request);
            // A stalled request is still recorded and signalled, but its connection gets no
            // answer.
            if (reply.stall)
                return;
            QPointer<QTcpSocket> guarded(socket);
            // The reply is written on a later pass of the event loop, after requestReceived
            // handlers have returned. The QPointer skips the write if the socket was deleted in
            // between.
            QTimer::singleShot(0, this, [this, guarded, reply] {
                if (!guarded)
                    return;
                const QByteArray rest = writeReply(guarded, reply);
                // A reply with holdAfter set is kept with the bytes writeReply returned, to be
                // sent by releaseHeld.
                if (reply.holdAfter >= 0)
                    m_held.append({guarded, rest});
            });
        });
    }
}

} // namespace zelto::testing
