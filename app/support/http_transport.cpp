#include "support/http_transport.h"

#include "support/clock.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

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

QNetworkRequest toNetworkRequest(const HttpRequest &request, const QUrl &url)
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
    for (const auto &[name, value] : request.headers)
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

QtHttpTransport::QtHttpTransport() : m_manager(std::make_unique<QNetworkAccessManager>())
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

    // One deadline for the whole exchange, redirects included.
    bool timedOut = false;
    auto deadline = makeTimer();
    deadline->setSingleShot(true);
    deadline->start(request.timeoutMs);

    QUrl url = request.url;
    QByteArray method = request.method;
    QByteArray body = request.body;
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        std::unique_ptr<QNetworkReply> reply(
            m_manager->sendCustomRequest(toNetworkRequest(request, url), method, body));
        bool tooLarge = false;
        QByteArray received;
        QNetworkReply *raw = reply.get();
        QObject::connect(deadline.get(), &Timer::timeout, raw, [raw, &timedOut] {
            timedOut = true;
            raw->abort();
        });
        QObject::connect(raw, &QIODevice::readyRead, raw, [raw, &received, &tooLarge, cap = request.maxBodyBytes] {
            received += raw->readAll();
            if (cap >= 0 && received.size() > cap) {
                tooLarge = true;
                raw->abort();
            }
        });
        co_await qCoro(raw).waitForFinished();
        if (timedOut)
            throw HttpTimeout();
        if (tooLarge)
            throw HttpBodyTooLarge();
        received += raw->readAll();
        if (request.maxBodyBytes >= 0 && received.size() > request.maxBodyBytes)
            throw HttpBodyTooLarge();

        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || brokenTransfer(raw->error()))
            throw HttpConnectionError(raw->error() == QNetworkReply::SslHandshakeFailedError
                                          ? "secure connection failed"
                                          : "connection failed");
        HttpResponse response;
        response.status = status.toInt();
        response.body = std::move(received);
        for (const auto &pair : raw->rawHeaderPairs())
            response.headers.append(pair);
        response.finalUrl = url;

        const bool isRedirect = response.status >= 300 && response.status < 400 && response.status != 304;
        const QUrl location = url.resolved(QUrl(QString::fromUtf8(response.header("Location"))));
        if (!isRedirect || response.header("Location").isEmpty() || !redirectAllowed(request.redirects, url, location))
            co_return response;
        if (response.status == 303 || ((response.status == 301 || response.status == 302) && method == "POST")) {
            method = "GET";
            body.clear();
        }
        url = location;
    }
    throw HttpConnectionError("too many redirects");
}

} // namespace zelto
