#include "support/http_transport.h"

#include "support/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <optional>

#include <qcoronetworkreply.h>

namespace zelto {

namespace {

constexpr int maxRedirects = 10;
HttpTransport *g_shared = nullptr;

bool isHttp(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

bool redirectAllowed(RedirectPolicy policy, const QUrl &from, const QUrl &to)
{
    if (!isHttp(to))
        return false;
    switch (policy) {
    case RedirectPolicy::none:
        return false;
    case RedirectPolicy::sameOrigin:
        return sameOrigin(from, to);
    case RedirectPolicy::sameScheme:
        return !(from.scheme() == QLatin1String("https") && to.scheme() == QLatin1String("http"));
    case RedirectPolicy::any:
        return true;
    }
    return false;
}

// Headers that hold a credential of the request's own origin (or its address, which may).
bool isCredentialHeader(const QByteArray &name)
{
    static const QByteArray credentials[] = {"Authorization", "Proxy-Authorization", "Cookie", "Referer"};
    return std::any_of(std::begin(credentials), std::end(credentials), [&name](const QByteArray &credential) {
        return name.compare(credential, Qt::CaseInsensitive) == 0;
    });
}

HttpHeaders withoutCredentials(const HttpHeaders &headers)
{
    HttpHeaders kept;
    for (const auto &header : headers)
        if (!isCredentialHeader(header.first))
            kept.append(header);
    return kept;
}

QNetworkRequest toNetworkRequest(const HttpHeaders &headers, const QUrl &url)
{
    QNetworkRequest out(url);
    out.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    out.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The body caps are ours (maxBodyBytes); Qt's ratio check would refuse large gzip guides.
    out.setDecompressedSafetyCheckThreshold(-1);
    out.setTransferTimeout(0);
    for (const auto &[name, value] : headers)
        out.setRawHeader(name, value.isNull() ? QByteArray("") : value); // a null value would drop the header
    return out;
}

// A reply whose transfer broke (connection closed early, malformed framing) is a failure even
// when its status line arrived; errors that only mirror the HTTP status are not.
bool brokenTransfer(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code > 0 && code < 100) || (code > 300 && code < 400);
}

// The status and headers of a reply, without its body.
HttpResponse headOf(QNetworkReply *reply, const QUrl &url)
{
    HttpResponse head;
    head.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        head.headers.append(pair);
    head.finalUrl = url;
    return head;
}

// Whether a reply that ended without an error brought the whole body its header announced. Qt
// may end a reply whose connection closed early as if it were whole, and may send a request
// again by itself after part of a body came, whose pieces then arrive twice. A length the
// transfer coding overrides, or that Qt dropped while inflating, says nothing.
bool wholeBody(const HttpResponse &reply, const QByteArray &method, qint64 bodyBytes)
{
    bool stated = false;
    const qint64 length = reply.header("Content-Length").toLongLong(&stated);
    const bool bodiless = method == "HEAD" || reply.status == 204 || reply.status == 304 || reply.status < 200;
    if (!stated || bodiless || !reply.header("Transfer-Encoding").isEmpty())
        return true;
    return bodyBytes == length;
}

// Where a reply sends the exchange on, or none when it ends the exchange.
std::optional<QUrl> followedRedirect(RedirectPolicy policy, const HttpResponse &reply)
{
    const bool isRedirect = reply.status >= 300 && reply.status < 400 && reply.status != 304;
    const QByteArray location = reply.header("Location");
    if (!isRedirect || location.isEmpty())
        return std::nullopt;
    const QUrl target = reply.finalUrl.resolved(QUrl(QString::fromUtf8(location)));
    if (!redirectAllowed(policy, reply.finalUrl, target))
        return std::nullopt;
    return target;
}

// The body of one reply as it arrives: kept up to the cap, or handed to the request's sink
// when it is the download itself.
class BodyReader
{
public:
    BodyReader(const HttpRequest &request, QNetworkReply *reply, const QUrl &url)
        : m_request(request), m_reply(reply), m_url(url)
    {}

    void read()
    {
        const QByteArray piece = m_reply->readAll();
        m_bodyBytes += piece.size();
        if (!m_head) {
            m_head = headOf(m_reply, m_url);
            const bool success = m_head->status >= 200 && m_head->status < 300;
            m_streamed = m_request.bodySink && success && !followedRedirect(m_request.redirects, *m_head);
        }
        if (m_streamed) {
            m_refused = !m_request.bodySink(*m_head, piece);
        } else {
            m_received += piece;
            m_tooLarge = m_request.maxBodyBytes >= 0 && m_received.size() > m_request.maxBodyBytes;
        }
        if (m_refused || m_tooLarge)
            m_reply->abort();
    }

    bool refused() const { return m_refused; }
    bool tooLarge() const { return m_tooLarge; }
    qint64 bodyBytes() const { return m_bodyBytes; }
    QByteArray takeBody() { return std::move(m_received); }

private:
    const HttpRequest &m_request;
    QNetworkReply *m_reply;
    QUrl m_url;
    std::optional<HttpResponse> m_head;
    QByteArray m_received;
    qint64 m_bodyBytes = 0;
    bool m_streamed = false;
    bool m_refused = false;
    bool m_tooLarge = false;
};

} // namespace

QByteArray HttpResponse::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

HttpTransport &HttpTransport::shared()
{
    if (g_shared)
        return *g_shared;
    static QtHttpTransport real;
    return real;
}

void HttpTransport::setShared(HttpTransport *transport)
{
    g_shared = transport;
}

QtHttpTransport::QtHttpTransport() : QtHttpTransport(std::make_unique<QNetworkAccessManager>()) {}

QtHttpTransport::QtHttpTransport(std::unique_ptr<QNetworkAccessManager> manager) : m_manager(std::move(manager))
{
    m_manager->setCookieJar(nullptr);
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpTransport::~QtHttpTransport() = default;

QNetworkAccessManager *QtHttpTransport::manager() const
{
    return m_manager.get();
}

QCoro::Task<HttpResponse> QtHttpTransport::send(HttpRequest request)
{
    if (!isHttp(request.url))
        throw HttpConnectionError("unsupported address");

    // One deadline for the whole exchange, redirects included, and one for a silent stretch.
    bool timedOut = false;
    auto deadline = makeTimer();
    deadline->setSingleShot(true);
    if (request.timeoutMs > 0)
        deadline->start(request.timeoutMs);
    auto idle = makeTimer();
    idle->setSingleShot(true);
    const auto heardFrom = [&idle, ms = request.idleTimeoutMs] {
        if (ms > 0)
            idle->start(ms);
    };
    heardFrom();

    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray body = request.body;
    HttpHeaders headers = request.headers;
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        std::unique_ptr<QNetworkReply> reply(
            m_manager->sendCustomRequest(toNetworkRequest(headers, url), method, body));
        QNetworkReply *raw = reply.get();
        BodyReader reader(request, raw, url);
        const auto timeOut = [raw, &timedOut] {
            timedOut = true;
            raw->abort();
        };
        QObject::connect(deadline.get(), &Timer::timeout, raw, timeOut);
        QObject::connect(idle.get(), &Timer::timeout, raw, timeOut);
        QObject::connect(raw, &QIODevice::readyRead, raw, [&reader, &heardFrom] {
            heardFrom();
            reader.read();
        });
        co_await qCoro(raw).waitForFinished();
        if (timedOut)
            throw HttpTimeout();
        if (!reader.refused() && !reader.tooLarge() && raw->bytesAvailable() > 0)
            reader.read();
        if (reader.tooLarge())
            throw HttpBodyTooLarge();
        if (reader.refused())
            throw HttpConnectionError("transfer stopped by the receiver");

        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || brokenTransfer(raw->error()))
            throw HttpConnectionError(raw->error() == QNetworkReply::SslHandshakeFailedError
                                          ? "secure connection failed"
                                          : "connection failed");
        HttpResponse response = headOf(raw, url);
        response.body = reader.takeBody();
        const std::optional<QUrl> next = followedRedirect(request.redirects, response);
        if (!next && !wholeBody(response, method, reader.bodyBytes()))
            throw HttpConnectionError("connection failed");
        if (!next)
            co_return response;
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
        }
        // Once the exchange has left the request's origin (and so after every hop from https to
        // http) its credentials stay behind.
        if (!sameOrigin(url, *next))
            headers = withoutCredentials(headers);
        url = *next;
    }
    throw HttpConnectionError("too many redirects");
}

} // namespace zelto
