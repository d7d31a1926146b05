/*
 * Checks a set of Xtream Codes credentials by asking the panel's player_api.php for the account
 * and reducing the answer to a short verdict. panelBase turns whatever address was pasted into the
 * panel's base, and accountAddress adds the endpoint and the credentials. testXtream sends one
 * request on the shared transport and hands the body to verdict. Any exception from the send
 * becomes "net", as does a body with no user_info object.
 */
#include "service/zelto_api.h"

#include "support/json_read.h"
#include "support/query_component.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

namespace zelto {

namespace {

// A panel gets 15 s, less than the service's 25 s default.
constexpr int panelTimeoutMs = 15000;
// Far above any account answer (user_info and server_info take a few KiB): a larger body is no
// account data and is decoded on the calling loop, so it is not taken.
constexpr qint64 accountMaxBytes = qint64(1) << 20;

// A pasted API or playlist address gives the panel's base.
QString panelBase(const QString &server)
{
    QString base = server.trimmed();
    if (!base.isEmpty() && !base.startsWith(QLatin1String("http://")) && !base.startsWith(QLatin1String("https://")))
        base.prepend(QLatin1String("http://"));
    // Trailing slashes go first, so appending "/player_api.php" never doubles the slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    static const QRegularExpression apiPath(QStringLiteral("/(player_api|get)\\.php.*$"));
    return base.remove(apiPath);
}

QUrl accountAddress(const QString &server, const QString &username, const QString &password)
{
    QUrl url(panelBase(server) + QStringLiteral("/player_api.php"));
    // The username is trimmed and the password is not, so spaces in a password are kept; both pass
    // through queryComponent.
    url.setQuery(
        QStringLiteral("username=%1&password=%2").arg(queryComponent(username.trimmed()), queryComponent(password)));
    return url;
}

std::optional<QString> verdict(const QByteArray &body)
{
    // Decoding and re-encoding replaces invalid UTF-8 before parsing. A body that does not parse
    // gives an empty object, which lands on "net".
    const QJsonDocument document = QJsonDocument::fromJson(QString::fromUtf8(body).toUtf8());
    const QJsonValue info = document.object().value(u"user_info");
    if (!info.isObject())
        return QStringLiteral("net");
    const QJsonObject user = info.toObject();
    // Anything but the text "1" counts as rejected credentials.
    if (json::text(user, u"auth") != QLatin1String("1"))
        return QStringLiteral("auth");
    // A missing status counts as active. The check ignores case, so "ACTIVE" passes, while
    // "Expired" gives "status:Expired".
    const QString status = json::text(user, u"status", QStringLiteral("Active"));
    if (status.toLower() == QLatin1String("active"))
        return std::nullopt;
    return QStringLiteral("status:") + status;
}

} // namespace

QCoro::Task<std::optional<QString>> ZeltoApi::testXtream(QString server, QString username, QString password)
{
    HttpRequest request;
    request.url = accountAddress(server, username, password);
    request.headers = {{"User-Agent", "IPTVSmartersPlayer"}};
    request.timeoutMs = panelTimeoutMs;
    request.redirects = RedirectPolicy::any;
    request.maxBodyBytes = accountMaxBytes;
    try {
        // The method is static, so it uses the shared transport, not the instance's client.
        const HttpResponse response = co_await HttpTransport::shared().send(std::move(request));
        co_return verdict(response.body);
    } catch (...) {
        co_return QStringLiteral("net");
    }
}

} // namespace zelto
