#pragma once

#include "sources/cache/catalog_cache.h"
#include "sources/cache/catalog_cache_file.h"
#include "sources/catalog_error.h"
#include "sources/catalog_filter.h"
#include "sources/catalog_names.h"
#include "sources/category.h"
#include "sources/details.h"
#include "sources/item.h"
#include "sources/json/provider_value.h"
#include "sources/programme.h"
#include "support/http_transport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

#include <qcorotask.h>

namespace zelto {

// The content source the rest of the app programs against, and its Xtream Codes variant: every
// operation asks the line's panel through the response cache. M3uCatalog and MagCatalog derive
// from it and override the operations they answer differently.
class Catalog : public QObject, public CatalogNames, public CatalogFilter
{
    Q_OBJECT
public:
    // Server (without a trailing "/"), user name and password the requests are made with; the
    // variants put their own values here.
    struct Xtream {
        QString server;
        QString username;
        QString password;
    };

    explicit Catalog(Xtream xtream, QObject *parent = nullptr);
    ~Catalog() override;

    const Xtream &xtream() const { return m_xtream; }

    // Children's profile entered: categories keep only children's ones, adult rows stay hidden.
    bool kidsOnly = false;

    // Lists are in the provider's order. Failures are CatalogError ("HTTP <status>"), the
    // transport's HttpError or a JSON syntax failure (std::runtime_error).
    virtual QCoro::Task<QList<Category>> categories(Kind kind);
    virtual QCoro::Task<QList<Item>> items(Kind kind, QString categoryId);
    virtual QCoro::Task<QList<Item>> allLive();
    virtual QCoro::Task<QList<Item>> allOf(Kind kind);
    virtual QCoro::Task<QList<Programme>> epg(qint64 streamId);
    virtual QCoro::Task<Details> details(Item item);
    virtual QString liveUrl(qint64 id) const;
    virtual QString movieUrl(qint64 id, const QString &ext) const;
    virtual QString episodeUrl(const QString &episodeId, const QString &ext) const;
    // {"status", and "error" or "max_connections"/"exp_date" (null when none)}, or none; never fails.
    virtual QCoro::Task<std::optional<QVariantMap>> lineStatus();
    // The playable address of a stored stream address.
    virtual QCoro::Task<QString> resolve(QString address);
    // Memory emptied; for the next 20 s every request goes to the network.
    virtual void forceFresh();

    // The process-wide catalogue cache folder ("" when none can be had).
    static QString cacheFolder();
    // The owner of the cache files of a source made over xtream: its server and user name.
    static QString cacheOwner(const Xtream &xtream);

    static constexpr const char *userAgent = "IPTVSmartersPlayer";

protected:
    // A provider GET: the given headers only (by default the User-Agent above), any redirect.
    static HttpRequest providerRequest(const QUrl &url, int timeoutMs, HttpHeaders headers = defaultHeaders());
    static HttpHeaders defaultHeaders();
    // The client every request of this source goes through.
    HttpTransport &client() const { return m_client; }
    // The cache file of a key for this source's server and user name, or none.
    std::optional<CatalogCacheFile> file(const QString &cacheKey) const;
    CatalogCache &cache() { return m_cache; }
    const CatalogCache &cache() const { return m_cache; }

private:
    using Params = CatalogCache::Params;

    QCoro::Task<ProviderValue> get(QString action, Params params = {});
    CatalogCache::Fetch net(const QString &action, const Params &params) const;
    static QCoro::Task<CachedAnswer> fetchWithRetry(HttpTransport *client, QUrl url);
    static int ttlSeconds(const QString &action);
    QUrl apiUrl(const Params &query) const;
    QString streamUrl(const char *type, const QString &id, const QString &ext) const;
    static void checkAlive(const QPointer<Catalog> &self);

    Xtream m_xtream;
    HttpTransport &m_client;
    CatalogCache m_cache;
};

} // namespace zelto
