#pragma once

#include "sources/catalog.h"
#include "sources/m3u/index.h"
#include "sources/xmltv/xmltv_guide.h"
#include "support/keyed_once.h"

#include <memory>
#include <optional>

namespace zelto {

// The content source of an M3U line: the playlist is read once, on the first operation that
// needs it, into an index that answers every operation from memory; its XMLTV guide is read
// once, on the first guide request of a channel that names a guide channel.
class M3uCatalog : public Catalog
{
    Q_OBJECT
public:
    // m3uUrl is the playlist address; epgUrl the guide address of the line, may be empty.
    M3uCatalog(QString m3uUrl, QString epgUrl, QObject *parent = nullptr);
    // The owner of the cache files of the source over m3uUrl (see Catalog::cacheOwner).
    static QString cacheOwnerOf(const QString &m3uUrl);

    QCoro::Task<QList<Category>> categories(Kind kind) override;
    QCoro::Task<QList<Item>> items(Kind kind, QString categoryId) override;
    QCoro::Task<QList<Item>> allLive() override;
    QCoro::Task<QList<Item>> allOf(Kind kind) override;
    // The channel's next entries (at most 3) that have not ended; a failing guide is empty.
    QCoro::Task<QList<Programme>> epg(qint64 streamId) override;
    QCoro::Task<Details> details(Item item) override;
    // Stream addresses are known once the playlist is loaded; "" before.
    QString liveUrl(qint64 id) const override;
    QString movieUrl(qint64 id, const QString &ext) const override;
    QString episodeUrl(const QString &episodeId, const QString &ext) const override;
    // {"status": "Active"} once the playlist loaded, else {"status": "Unknown", "error": …}.
    QCoro::Task<std::optional<QVariantMap>> lineStatus() override;

    // Guides whose download is larger than this are not read.
    static constexpr qint64 guideCap = 125'829'120;
    // A gzip guide is read while it unpacks to at most this. A week of a few thousand channels
    // unpacks to far more than the download cap, and the reader keeps only the entries it wants
    // while the text unpacks, so only a gzip bomb comes near it. Below 4 GiB, the most text that
    // the kept entries can hold.
    static constexpr qint64 guideTextCap = 2LL << 30;

private:
    using Index = std::shared_ptr<const M3uIndex>;
    using Guide = std::shared_ptr<const XmltvGuide>;
    using AdultFlags = std::shared_ptr<const std::vector<bool>>;

    // The one playlist load, shared by every operation; a failed load is forgotten.
    QCoro::Task<Index> ensure();
    static QCoro::Task<Index> loadList(HttpTransport *client, QUrl url, std::optional<CatalogCacheFile> file,
                                       bool cacheReadable);
    static QCoro::Task<Guide> loadGuide(HttpTransport *client, QUrl url, Index index);
    // Which live items hold adult words in their name or category, worked out once.
    static QCoro::Task<AdultFlags> findAdultLive(Index index);

    QString m_m3uUrl;
    QString m_epgUrl;
    // Each a single shared result; a failed playlist load is forgotten.
    KeyedOnce<Index> m_loadFuture;
    Index m_index; // the loaded playlist, for the synchronous address lookups
    KeyedOnce<Guide> m_epgFuture;
    KeyedOnce<AdultFlags> m_adultLive;
};

} // namespace zelto
