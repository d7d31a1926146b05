/*
 * Implements the Xtream Codes source. The list and detail operations map a Kind to a player_api
 * action and call get, which derives a cache key, a lifetime and a disk file, then hands
 * CatalogCache a fetch closure. The decoded answer becomes rows through ProviderJson::readRows
 * with an XtreamRows reader. Stream addresses are built locally from the server, the credentials
 * and the id. Network fetches get two attempts, and operations that read members after an await
 * first check through QPointer that the catalog still exists.
 */
#include "sources/catalog.h"

#include "sources/json/provider_json.h"
#include "sources/xtream/xtream_rows.h"
#include "support/clock.h"

namespace zelto {

namespace {

// The second attempt waits longer than the first, and they are separated by a short pause;
// lineStatus makes a single attempt with its own timeout.
constexpr int firstAttemptMs = 25000;
constexpr int secondAttemptMs = 40000;
constexpr int attemptPauseMs = 700;
constexpr int lineStatusMs = 20000;

// Series, and any value outside the switch, fall through to the series action.
QString categoriesAction(Kind kind)
{
    switch (kind) {
    case Kind::live:
        return QStringLiteral("get_live_categories");
    case Kind::movie:
        return QStringLiteral("get_vod_categories");
    case Kind::series:
        break;
    }
    return QStringLiteral("get_series_categories");
}

QString itemsAction(Kind kind)
{
    switch (kind) {
    case Kind::live:
        return QStringLiteral("get_live_streams");
    case Kind::movie:
        return QStringLiteral("get_vod_streams");
    case Kind::series:
        break;
    }
    return QStringLiteral("get_series");
}

CatalogCache::Params param(const char *name, const QString &value)
{
    return {{QString::fromLatin1(name), value}};
}

// Form encoding: a space is "+", every byte but the unreserved ones percent-encoded.
QByteArray formEncoded(const QString &value)
{
    // toPercentEncoding leaves only A-Z, a-z, 0-9 and "-._~" unencoded, so "a b&c" becomes
    // "a+b%26c".
    return QUrl::toPercentEncoding(value).replace("%20", "+");
}

// URI-component encoding, which keeps the marks !~*'().
QString componentEncoded(const QString &value)
{
    // "~" is already unreserved, so together with this list the marks !~*'() stay literal.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!*'()"));
}

} // namespace

Catalog::Catalog(Xtream xtream, QObject *parent)
    : QObject(parent), m_xtream(std::move(xtream)), m_client(HttpTransport::shared())
{}

Catalog::~Catalog() = default;

// A QPointer becomes null when the catalog is destroyed during an await, and this turns that into
// a CatalogError instead of a use of a dead object.
void Catalog::checkAlive(const QPointer<Catalog> &self)
{
    if (!self)
        throw CatalogError(QStringLiteral("content source closed"));
}

QCoro::Task<QList<Category>> Catalog::categories(Kind kind)
{
    QPointer<Catalog> self(this);
    const ProviderValue answer = co_await get(categoriesAction(kind));
    QList<Category> categories = co_await ProviderJson::readRows(answer, &XtreamRows::categories);
    // kidsOnly is a member, so it must not be read before this check.
    checkAlive(self);
    co_return filterCategories(std::move(categories), kidsOnly);
}

QCoro::Task<QList<Item>> Catalog::items(Kind kind, QString categoryId)
{
    const ProviderValue answer = co_await get(itemsAction(kind), param("category_id", categoryId));
    // The allowance and the title set are copied now, so the reader does not touch the UI thread's
    // statics.
    const auto read = [kind, categoryId, adult = adultFilter()](const ProviderValue &rows) {
        return XtreamRows::items(kind, rows, categoryId, adult);
    };
    QList<Item> items = co_await ProviderJson::readRows(answer, read);
    co_return items;
}

QCoro::Task<QList<Item>> Catalog::allLive()
{
    QPointer<Catalog> self(this);
    const ProviderValue answer = co_await get(QStringLiteral("get_live_streams"));
    // Checked before kidsOnly is read, for the same reason as in categories.
    checkAlive(self);
    const auto read = [showAdult = adultVisible(kidsOnly)](const ProviderValue &rows) {
        return XtreamRows::allLive(rows, showAdult);
    };
    QList<Item> live = co_await ProviderJson::readRows(answer, read);
    co_return live;
}

QCoro::Task<QList<Item>> Catalog::allOf(Kind kind)
{
    // Only series has its own action; every other kind asks for the VOD list, while the reader
    // still gets the original kind.
    const Kind asked = kind == Kind::series ? Kind::series : Kind::movie;
    const ProviderValue answer = co_await get(itemsAction(asked));
    const auto read = [kind](const ProviderValue &rows) { return XtreamRows::allOf(kind, rows); };
    QList<Item> all = co_await ProviderJson::readRows(answer, read);
    co_return all;
}

QCoro::Task<QList<Programme>> Catalog::epg(qint64 streamId)
{
    CatalogCache::Params params = param("stream_id", QString::number(streamId));
    params.append(param("limit", QStringLiteral("6")));
    // A TTL of 0 for this action means no disk file is used.
    const ProviderValue answer = co_await get(QStringLiteral("get_short_epg"), std::move(params));
    QList<Programme> programmes = co_await ProviderJson::readRows(answer, &XtreamRows::programmes);
    co_return programmes;
}

QCoro::Task<Details> Catalog::details(Item item)
{
    const QString id = QString::number(item.id);
    if (item.kind == Kind::movie) {
        const ProviderValue answer = co_await get(QStringLiteral("get_vod_info"), param("vod_id", id));
        Details details = co_await ProviderJson::readRows(answer, &XtreamRows::movieDetails);
        co_return details;
    }
    const ProviderValue answer = co_await get(QStringLiteral("get_series_info"), param("series_id", id));
    Details details = co_await ProviderJson::readRows(answer, &XtreamRows::seriesDetails);
    co_return details;
}

QString Catalog::liveUrl(qint64 id) const
{
    return streamUrl("live", QString::number(id), QStringLiteral("m3u8"));
}

QString Catalog::movieUrl(qint64 id, const QString &ext) const
{
    return streamUrl("movie", QString::number(id), ext);
}

QString Catalog::episodeUrl(const QString &episodeId, const QString &ext) const
{
    return streamUrl("series", episodeId, ext);
}

// "<server>/<type>/<user>/<password>/<id>.<ext>", every part a URI component.
QString Catalog::streamUrl(const char *type, const QString &id, const QString &ext) const
{
    // The server is used as given, without encoding; liveUrl(42) yields
    // "<server>/live/<user>/<password>/42.m3u8".
    return m_xtream.server + u'/' + QLatin1String(type) + u'/' + componentEncoded(m_xtream.username) + u'/' +
           componentEncoded(m_xtream.password) + u'/' + componentEncoded(id) + u'.' + componentEncoded(ext);
}

QCoro::Task<std::optional<QVariantMap>> Catalog::lineStatus()
{
    try {
        // With empty parameters, the query carries only the user name and password.
        const HttpResponse response = co_await m_client.send(providerRequest(apiUrl({}), lineStatusMs));
        const ProviderValue answer = co_await ProviderJson::parseBody(response.body);
        const auto read = [status = response.status](const ProviderValue &account) {
            return XtreamRows::lineStatus(account, status);
        };
        QVariantMap state = co_await ProviderJson::readRows(answer, read);
        co_return state;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

QCoro::Task<QString> Catalog::resolve(QString address)
{
    // The Xtream address is already playable; variants may override this.
    co_return address;
}

void Catalog::forceFresh()
{
    m_cache.forceFresh();
}

QString Catalog::cacheFolder()
{
    return CatalogCacheFile::folder();
}

HttpRequest Catalog::providerRequest(const QUrl &url, int timeoutMs, HttpHeaders headers)
{
    HttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.headers = std::move(headers);
    request.redirects = RedirectPolicy::any;
    return request;
}

HttpHeaders Catalog::defaultHeaders()
{
    return {{"User-Agent", userAgent}};
}

QString Catalog::cacheOwner(const Xtream &xtream)
{
    // The password is not part of the owner, so a changed password reuses the same cache files.
    return xtream.server + u'|' + xtream.username + u'|';
}

std::optional<CatalogCacheFile> Catalog::file(const QString &cacheKey) const
{
    return CatalogCacheFile::forKey(cacheOwner(m_xtream), cacheKey);
}

int Catalog::ttlSeconds(const QString &action)
{
    // 0 means no disk file (see get). Info answers live 21600 s (6 h), and everything else 1800 s
    // (30 min).
    if (action == QLatin1String("get_short_epg"))
        return 0;
    if (action == QLatin1String("get_vod_info") || action == QLatin1String("get_series_info"))
        return 21600;
    return 1800;
}

QCoro::Task<ProviderValue> Catalog::get(QString action, Params params)
{
    const QString key = CatalogCache::key(action, params);
    const int ttl = ttlSeconds(action);
    // The cache may run the closure from net; the URL is already built inside it.
    auto cacheFile = ttl == 0 ? std::nullopt : file(key);
    return m_cache.get(key, ttl, std::move(cacheFile), net(action, params));
}

// The query: user name, password, action and then the extra parameters, each form-encoded.
CatalogCache::Fetch Catalog::net(const QString &action, const Params &params) const
{
    Params query = {{QStringLiteral("action"), action}};
    query.append(params);
    // The closure captures the shared transport and the URL, not this, so running it later does
    // not depend on the catalog.
    return [client = &m_client, url = apiUrl(query)] { return fetchWithRetry(client, url); };
}

QUrl Catalog::apiUrl(const Params &query) const
{
    QByteArray encoded = "username=" + formEncoded(m_xtream.username) + "&password=" + formEncoded(m_xtream.password);
    for (const auto &[name, value] : query)
        encoded += '&' + formEncoded(name) + '=' + formEncoded(value);
    QUrl url(m_xtream.server + QStringLiteral("/player_api.php"));
    // The query is already percent-encoded, and StrictMode keeps it as given: user "a b" with
    // action get_vod_info and vod_id 5 yields
    // "username=a+b&password=...&action=get_vod_info&vod_id=5".
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

QCoro::Task<CachedAnswer> Catalog::fetchWithRetry(HttpTransport *client, QUrl url)
{
    int status = 0;
    // A non-200 answer or a first-attempt HttpError leads to the second attempt after the pause.
    // An HttpError on the second attempt propagates as it is.
    for (const int timeoutMs : {firstAttemptMs, secondAttemptMs}) {
        const bool last = timeoutMs == secondAttemptMs;
        try {
            const HttpResponse response = co_await client->send(providerRequest(url, timeoutMs));
            if (response.status == 200) {
                ProviderValue value = co_await ProviderJson::parseBody(response.body);
                co_return CachedAnswer{std::move(value), response.body};
            }
            status = response.status;
        } catch (const HttpError &) {
            if (last)
                throw;
        }
        if (!last)
            co_await sleepFor(attemptPauseMs);
    }
    // Reached only after the second attempt answered non-200, so the message names that attempt's
    // status, for example "HTTP 503".
    throw CatalogError::httpStatus(status);
}

} // namespace zelto
