/*
 * Client of the service's JSON endpoints. Every call goes through exchange, which refuses early
 * when the configuration is unusable and otherwise sends one request carrying the app token, the
 * optional user and profile tokens, a body size cap and a same-origin redirect policy. get and
 * post pass the reply to the maintenance notice and then to reply::accepted, and the public
 * methods turn the accepted object into records with the readers. Some calls swallow every failure
 * because their result is optional. screen and stillMaintenance read the raw response instead of
 * going through accepted.
 */
#include "service/zelto_api.h"

#include "support/app_version.h"
#include "support/json_read.h"
#include "support/query_component.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace zelto {

namespace {

// These timeouts apply to the slot, release and maintenance calls. Other calls use the default
// timeout of get and post.
constexpr int slotTimeoutMs = 15000;
constexpr int releaseTimeoutMs = 15000;
constexpr int probeTimeoutMs = 12000;

QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue::Null;
}

QByteArray encode(const QJsonObject &body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Fields are copied over the id, so an "id" key inside fields replaces the one given.
QJsonObject withId(qint64 id, const QJsonObject &fields)
{
    QJsonObject body{{QStringLiteral("id"), id}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

} // namespace

ZeltoApi::ZeltoApi(ServiceConfig config, HttpTransport *client) : m_config(std::move(config)), m_client(client) {}

HttpTransport &ZeltoApi::client() const
{
    // Without an injected transport, the shared one is used.
    return m_client ? *m_client : HttpTransport::shared();
}

HttpHeaders ZeltoApi::headers(const Tokens &tokens) const
{
    // The app token goes on every call as a Bearer token. ServiceConfig has already checked that
    // it is header-safe. The user and profile headers are added only when those tokens are given.
    HttpHeaders out{
        {"Authorization", "Bearer " + m_config.token().toUtf8()},
        {"Content-Type", "application/json"},
        {"Accept", "application/json"},
        {"User-Agent", appUserAgent},
    };
    if (tokens.user)
        out.append({"X-User-Token", tokens.user->toUtf8()});
    if (tokens.profile)
        out.append({"X-Profile-Token", tokens.profile->toUtf8()});
    return out;
}

QCoro::Task<HttpResponse> ZeltoApi::exchange(QByteArray method, QString path, QByteArray body, Tokens tokens,
                                             int timeoutMs)
{
    // This is thrown before anything is sent, with status 0, so callers see an unconfigured
    // service as an ordinary ApiException carrying problem().
    if (!m_config.isUsable())
        throw ApiException(QStringLiteral("no_service"), m_config.problem(), 0);
    HttpRequest request;
    request.method = std::move(method);
    // The path is appended as text to a base that has no trailing slash, so every path starts with
    // "/" and carries its own query.
    request.url = QUrl(m_config.base() + path);
    request.headers = headers(tokens);
    request.body = std::move(body);
    request.timeoutMs = timeoutMs;
    request.maxBodyBytes = replyCap;
    request.redirects = RedirectPolicy::sameOrigin;
    co_return co_await client().send(std::move(request));
}

QCoro::Task<QJsonObject> ZeltoApi::get(QString path, Tokens tokens, int timeoutMs)
{
    const HttpResponse response = co_await exchange("GET", std::move(path), {}, std::move(tokens), timeoutMs);
    // The maintenance notice runs first, and accepted then still throws for the 503 body.
    reply::noticeMaintenance(response, onMaintenance);
    co_return reply::accepted(response);
}

QCoro::Task<QJsonObject> ZeltoApi::post(QString path, QJsonObject body, Tokens tokens, int timeoutMs)
{
    const HttpResponse response =
        co_await exchange("POST", std::move(path), encode(body), std::move(tokens), timeoutMs);
    reply::noticeMaintenance(response, onMaintenance);
    co_return reply::accepted(response);
}

QCoro::Task<Session> ZeltoApi::login(QString login, QString password, QString code)
{
    QJsonObject body{{QStringLiteral("login"), login}, {QStringLiteral("password"), password}};
    // The one-time code is sent only when one was given.
    if (!code.isEmpty())
        body.insert(QStringLiteral("otp"), code);
    // With nullopt kept, a login reply without refresh_token leaves the session without a refresh
    // token.
    co_return read::session(co_await post(QStringLiteral("/auth/login"), body), std::nullopt);
}

QCoro::Task<RegisterResult> ZeltoApi::registerAccount(QJsonObject fields)
{
    const QJsonObject reply = co_await post(QStringLiteral("/auth/register"), fields);
    co_return RegisterResult{read::session(reply, std::nullopt), json::isTrue(reply.value(u"verify_email"))};
}

QCoro::Task<Session> ZeltoApi::refresh(QString refreshToken)
{
    const QJsonObject body{{QStringLiteral("refresh_token"), refreshToken}};
    const QJsonObject reply = co_await post(QStringLiteral("/auth/refresh"), body);
    // The token that was sent is kept when the reply issues no new one, so a refresh that does not
    // rotate the token does not lose it.
    co_return read::session(reply, refreshToken);
}

QCoro::Task<ProfileList> ZeltoApi::profiles(QString userToken)
{
    co_return read::profileList(co_await get(QStringLiteral("/profiles"), user(userToken)));
}

QCoro::Task<QString> ZeltoApi::selectProfile(QString userToken, qint64 profileId, std::optional<QString> pin)
{
    // A missing PIN is sent as JSON null rather than as an absent key.
    const QJsonObject body{{QStringLiteral("id"), profileId}, {QStringLiteral("pin"), orNull(pin)}};
    const QJsonObject reply = co_await post(QStringLiteral("/profiles/select"), body, user(userToken));
    co_return json::text(reply, u"profile_token");
}

QCoro::Task<Profile> ZeltoApi::saveProfile(QString userToken, QJsonObject fields)
{
    const QJsonObject reply = co_await post(QStringLiteral("/profiles"), fields, user(userToken));
    co_return Profile::fromJson(json::requireObject(reply, u"profile"));
}

QCoro::Task<void> ZeltoApi::deleteProfile(QString userToken, qint64 profileId, std::optional<QString> pin)
{
    const QJsonObject body{{QStringLiteral("id"), profileId}, {QStringLiteral("pin"), orNull(pin)}};
    co_await post(QStringLiteral("/profiles/delete"), body, user(userToken));
}

QCoro::Task<QJsonObject> ZeltoApi::profileData(QString userToken, QString profileToken, qint64 lineId)
{
    const QString path = QStringLiteral("/profiles/data?sub=%1").arg(lineId);
    const QJsonObject reply = co_await get(path, userAndProfile(userToken, profileToken));
    // A missing or non-object "data" gives an empty object rather than an error.
    co_return reply.value(u"data").toObject();
}

QCoro::Task<void> ZeltoApi::saveProfileData(QString userToken, QString profileToken, DataChanges changes)
{
    QJsonArray items;
    for (const auto &[key, value] : changes)
        items.append(QJsonObject{{QStringLiteral("k"), key},
                                 {QStringLiteral("v"), value.isUndefined() ? QJsonValue::Null : value}});
    const QJsonObject body{{QStringLiteral("items"), items}};
    co_await post(QStringLiteral("/profiles/data"), body, userAndProfile(userToken, profileToken));
}

QCoro::Task<WebExtra> ZeltoApi::webtvExtra(QString userToken, QString profileToken)
{
    co_return WebExtra::fromJson(co_await get(QStringLiteral("/webtv/extra"), userAndProfile(userToken, profileToken)));
}

QCoro::Task<AdultList> ZeltoApi::webtvAdult(QString userToken)
{
    co_return read::adultList(co_await get(QStringLiteral("/webtv/adult"), user(userToken)));
}

QCoro::Task<std::optional<QString>> ZeltoApi::clip(QString userToken, qint64 id, QString name, bool series)
{
    // Only the name goes through queryComponent. Kind is "s" or "m" and id is a number.
    const QString path = QStringLiteral("/webtv/clip?peek=1&kind=%1&id=%2&name=%3")
                             .arg(series ? QStringLiteral("s") : QStringLiteral("m"))
                             .arg(id)
                             .arg(queryComponent(name));
    try {
        const QJsonObject reply = co_await get(path, user(userToken));
        const QString url = json::text(reply, u"url");
        // A clip counts only when the state is "ready" and the url starts with "http". Any other
        // answer falls through to nullopt.
        if (json::text(reply, u"state") == QLatin1String("ready") && url.startsWith(QLatin1String("http")))
            co_return url;
    } catch (...) {
        // No clip is as good as a failed one: the banner shows the poster.
    }
    co_return std::nullopt;
}

QCoro::Task<void> ZeltoApi::watched(QString userToken, QString kind, QString name, QString icon, qint64 id)
{
    const QJsonObject body{{QStringLiteral("kind"), kind},
                           {QStringLiteral("name"), name},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("id"), id}};
    try {
        co_await post(QStringLiteral("/webtv/watched"), body, user(userToken));
    } catch (...) {
        // A lost viewing report changes nothing for the viewer.
    }
}

QCoro::Task<QList<SearchHit>> ZeltoApi::search(QString userToken, QString query)
{
    const QString path = QStringLiteral("/webtv/search?q=") + queryComponent(query);
    co_return read::searchHits(co_await get(path, user(userToken)));
}

QCoro::Task<QJsonObject> ZeltoApi::rtConfig(QString userToken)
{
    // This is not a coroutine: it returns get's task, so failures surface when the caller awaits
    // it.
    return get(QStringLiteral("/rt"), user(userToken));
}

QCoro::Task<QList<Subscription>> ZeltoApi::lineAdd(QString userToken, QJsonObject fields)
{
    co_return read::lines(co_await post(QStringLiteral("/lines"), fields, user(userToken)));
}

QCoro::Task<QList<Subscription>> ZeltoApi::lineUpdate(QString userToken, qint64 lineId, QJsonObject fields)
{
    // All three line calls answer with the account's lines, read from the reply's "subscriptions".
    const QJsonObject body = withId(lineId, fields);
    co_return read::lines(co_await post(QStringLiteral("/lines/update"), body, user(userToken)));
}

QCoro::Task<QList<Subscription>> ZeltoApi::lineDelete(QString userToken, qint64 lineId)
{
    const QJsonObject body{{QStringLiteral("id"), lineId}};
    co_return read::lines(co_await post(QStringLiteral("/lines/delete"), body, user(userToken)));
}

QCoro::Task<void> ZeltoApi::lineStatus(QString userToken, qint64 lineId, QJsonObject status)
{
    try {
        // withId is inside the try as well, so nothing in this call reaches the caller as a
        // failure.
        const QJsonObject body = withId(lineId, status);
        co_await post(QStringLiteral("/lines/status"), body, user(userToken));
    } catch (...) {
        // The provider's report is only news for the service.
    }
}

QCoro::Task<void> ZeltoApi::deleteAccount(QString userToken, QString password)
{
    const QJsonObject body{{QStringLiteral("password"), password}};
    co_await post(QStringLiteral("/account/delete"), body, user(userToken));
}

QCoro::Task<QJsonObject> ZeltoApi::vodHeat(QString userToken, QString kind, qint64 id, QString host)
{
    // Like rtConfig, this returns get's task without awaiting it.
    return get(QStringLiteral("/vod/heat?kind=%1&id=%2&host=%3").arg(kind).arg(id).arg(queryComponent(host)),
               user(userToken));
}

QCoro::Task<void> ZeltoApi::vodHeatAdd(QString userToken, QJsonObject body)
{
    try {
        co_await post(QStringLiteral("/vod/heat"), body, user(userToken));
    } catch (...) {
        // Heat samples and thumbnails are best effort.
    }
}

QCoro::Task<void> ZeltoApi::screen(QString userToken, QString profileToken, QString op, qint64 lineId,
                                   QString screenToken, QString title, bool force)
{
    // The device is always sent as "windows".
    const QJsonObject body{
        {QStringLiteral("sub"), lineId},        {QStringLiteral("op"), op},
        {QStringLiteral("token"), screenToken}, {QStringLiteral("title"), title},
        {QStringLiteral("force"), force},       {QStringLiteral("device"), QStringLiteral("windows")}};
    // This call bypasses accepted. checkScreen throws ScreenBusy only for an explicit busy
    // refusal, so any other failing reply, a 503 included, returns normally after the maintenance
    // notice. exchange can still throw.
    const HttpResponse response = co_await exchange("POST", QStringLiteral("/screen"), encode(body),
                                                    userAndProfile(userToken, profileToken), slotTimeoutMs);
    reply::noticeMaintenance(response, onMaintenance);
    reply::checkScreen(response);
}

QCoro::Task<std::optional<AppRelease>> ZeltoApi::appRelease()
{
    // The release check sends no user or profile token.
    const QJsonObject reply = co_await get(QStringLiteral("/app/version?platform=windows"), {}, releaseTimeoutMs);
    const QJsonValue release = reply.value(u"release");
    // A missing, null or non-object release means there is no update, and the call gives nullopt.
    if (!release.isObject())
        co_return std::nullopt;
    co_return AppRelease::fromJson(release.toObject());
}

QCoro::Task<bool> ZeltoApi::stillMaintenance()
{
    try {
        // Only the status matters and the body is not read. Any answer other than 503, even an
        // error, ends maintenance.
        const HttpResponse response = co_await exchange("GET", QStringLiteral("/app/version"), {}, {}, probeTimeoutMs);
        co_return response.status == 503;
    } catch (...) {
        // Unreachable counts as still down: only another answer ends maintenance.
        co_return true;
    }
}

} // namespace zelto
