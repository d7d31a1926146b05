/*
 * Catalog keeps one provider's Xtream credentials and the shared HTTP transport, and builds what
 * its provider calls need. That covers a request with the given timeout and headers that follows
 * any redirect, the default User-Agent header, a cache file named from server, user and cache key,
 * and a body decoded as provider JSON.
 */
#include "catalog.h"

#include "provider_json.h"

namespace zelto {

Catalog::Catalog(Xtream xtream, QObject *parent)
    : QObject(parent), m_xtream(std::move(xtream)), m_client(HttpTransport::shared())
{}

Catalog::~Catalog() = default;

QCoro::Task<QList<Category>> Catalog::categories(Kind)
{
    co_return {};
}

QCoro::Task<QList<Item>> Catalog::items(Kind, QString)
{
    co_return {};
}

QCoro::Task<QList<Item>> Catalog::allLive()
{
    co_return {};
}

QCoro::Task<QList<Item>> Catalog::allOf(Kind)
{
    co_return {};
}

QCoro::Task<QList<Programme>> Catalog::epg(qint64)
{
    co_return {};
}

QCoro::Task<Details> Catalog::details(Item)
{
    co_return {};
}

QString Catalog::liveUrl(qint64) const
{
    return {};
}

QString Catalog::movieUrl(qint64, const QString &) const
{
    return {};
}

QString Catalog::episodeUrl(const QString &, const QString &) const
{
    return {};
}

QCoro::Task<std::optional<QVariantMap>> Catalog::lineStatus()
{
    co_return std::nullopt;
}

QCoro::Task<QString> Catalog::resolve(QString address)
{
    co_return address;
}

void Catalog::forceFresh()
{
    // Passes through to this catalog's own CatalogCache; other Catalog objects keep their caches.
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

std::optional<CatalogCacheFile> Catalog::_file(const QString &cacheKey) const
{
    // Server, user name and cache key are joined with "|", so two accounts on one server, or one
    // account on two servers, give different texts. For example, server "s", user "u" and key "k"
    // give "s|u|k".
    return CatalogCacheFile::forText(m_xtream.server + u'|' + m_xtream.username + u'|' + cacheKey);
}

QCoro::Task<QJsonValue> Catalog::_decode(QByteArray body)
{
    return ProviderJson::decodeBody(std::move(body));
}

QList<QJsonObject> Catalog::_rows(const QJsonValue &)
{
    return {};
}

} // namespace zelto
