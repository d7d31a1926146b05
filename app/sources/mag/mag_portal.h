#pragma once

#include "sources/json/provider_value.h"
#include "support/async.h"
#include "support/http_transport.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The set-top-box session with a MAG (Stalker) portal: finds the request address that answers
// the handshake, holds the portal's bearer token and makes the portal's API requests with the
// headers a MAG250 box sends. The MAC address is the line's credential: it goes only into the
// Cookie header and is never logged.
class MagPortal : public QObject
{
    Q_OBJECT
public:
    // Query parameters in the order they are sent; "JsHttpRequest" is added last.
    using Params = QList<QPair<QString, QString>>;

    // Every request goes through client.
    MagPortal(QString portal, QString mac, HttpTransport &client, QObject *parent = nullptr);

    const QString portal;
    const QString mac;
    const std::optional<QString> &endpoint() const { return m_endpoint; }
    const std::optional<QString> &token() const { return m_token; }

    // Request addresses to try, in order.
    QStringList candidates() const;
    // Headers of every portal request, with the token while one is held. Fails when the portal
    // address or the token holds a control character: both go into headers as they stand.
    HttpHeaders h() const;
    // Runs the handshake unless a token and an endpoint are held; overlapping callers share one.
    QCoro::Task<void> auth();
    // One API request; the answer's "js" value, or null when the answer is no object.
    QCoro::Task<ProviderValue> call(Params params);

private:
    // The API's "js" value of an answer, null when the answer is no object.
    static ProviderValue jsOf(const ProviderValue &answer);
    QCoro::Task<ProviderValue> attempt(Params params, bool retried);
    QCoro::Task<void> handshake();
    // True when the address answered with a token and took the profile request.
    QCoro::Task<bool> tryAddress(QString address);
    HttpRequest request(const QString &address, const Params &params, const std::optional<QString> &token,
                        int timeoutMs) const;
    HttpHeaders headersWith(const std::optional<QString> &token) const;

    HttpTransport &m_client;
    std::optional<QString> m_endpoint;
    std::optional<QString> m_token;
    std::optional<SharedTask<void>> m_authFuture;
};

} // namespace zelto
