#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <functional>
#include <stdexcept>

#include <qcorotask.h>

class QNetworkAccessManager;

namespace zelto {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

enum class RedirectPolicy {
    none,       // a 3xx is the reply
    sameOrigin, // follow only within scheme, host and port (the service)
    sameScheme, // follow within http/https without a downgrade to http
    any,        // follow http and https redirects (providers)
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
    HttpHeaders headers;
    QUrl finalUrl;
    QByteArray header(const QByteArray &name) const; // case-insensitive, "" when absent
};

// Takes the body of a download as it arrives: the reply's status and headers (no body) with
// each piece. A false answer aborts the transfer with HttpConnectionError.
using HttpBodySink = std::function<bool(const HttpResponse &head, const QByteArray &piece)>;

struct HttpRequest {
    // The most body a request takes unless it says otherwise: a peer that sends an endless
    // body, or gzip that unpacks to gigabytes, must not take the machine's memory. Far above
    // the largest playlist or panel answer.
    static constexpr qint64 defaultMaxBodyBytes = qint64(256) << 20;

    QByteArray method = "GET";
    QUrl url;
    // Sent in this order, exactly; an empty value is still sent. The credential headers
    // (Authorization, Proxy-Authorization, Cookie, Referer) go only to the request's own origin:
    // a redirect to another scheme, host or port, and every hop after it, carries none of them.
    HttpHeaders headers;
    QByteArray body;
    int timeoutMs = 25000;                     // total deadline, from send to the last byte; 0: none
    int idleTimeoutMs = 0;                     // > 0: HttpTimeout when no byte arrived for this long
    qint64 maxBodyBytes = defaultMaxBodyBytes; // abort with HttpBodyTooLarge as soon as more arrived; -1: none
    RedirectPolicy redirects = RedirectPolicy::sameOrigin;
    // When set, the body of a successful (2xx) reply that ends the exchange goes here instead
    // of into the response; the bodies of other replies are kept as usual.
    HttpBodySink bodySink;
};

// Transport failures. Their texts never contain the address (it may carry credentials).
class HttpError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
class HttpTimeout : public HttpError
{
public:
    HttpTimeout() : HttpError("request timed out") {}
};
class HttpConnectionError : public HttpError
{
public:
    explicit HttpConnectionError(const char *kind = "connection failed") : HttpError(kind) {}
};
class HttpBodyTooLarge : public HttpError
{
public:
    HttpBodyTooLarge() : HttpError("response too large") {}
};

// One interface for every HTTP request of the app logic. A reply with any status (4xx and 5xx
// included) is a response; only a missing status is a connection failure.
class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;

    // The process-wide transport over one QNetworkAccessManager. Tests may put another in place.
    static HttpTransport &shared();
    static void setShared(HttpTransport *transport); // not owned; nullptr restores the real one
};

// The production transport.
class QtHttpTransport : public HttpTransport
{
public:
    QtHttpTransport();
    // Over a network stack of the caller's.
    explicit QtHttpTransport(std::unique_ptr<QNetworkAccessManager> manager);
    ~QtHttpTransport() override;
    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    QNetworkAccessManager *manager() const;

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace zelto
