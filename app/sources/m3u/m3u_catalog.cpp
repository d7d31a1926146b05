/*
 * Serves a playlist source's catalog from an M3uIndex that is loaded on first use and then shared.
 * Every query awaits ensure, which goes through m_loadFuture under the single key and stores the
 * result in m_index; the synchronous address getters read m_index and give "" before it is set.
 * The guide and the adult flags of live items load lazily through their own KeyedOnce under the
 * same key. Reading the cache file, building the index, parsing the guide and finding adult words
 * run on QtConcurrent workers, and ensure and allLive check through a QPointer after awaiting that
 * the catalog still exists.
 */
#include "sources/m3u/m3u_catalog.h"

#include "sources/xmltv/parse.h"
#include "support/clock.h"
#include "support/worker.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

namespace {

constexpr int playlistTimeoutMs = 60000;
constexpr int guideTimeoutMs = 90000;
// Six hours; a cached playlist older than this is downloaded again.
constexpr qint64 cacheFreshMs = 21600LL * 1000;
// The guide is read for a window from three hours before to fourteen hours after loading.
constexpr qint64 guideBackMs = 10800LL * 1000;
constexpr qint64 guideAheadMs = 50400LL * 1000;
constexpr int upcomingEntries = 3;
// A source has one playlist, one guide and one set of adult marks.
const QString onlyKey = QStringLiteral("m3u");

// What the playlist's source keeps in the base's fields: its address, and "m3u" as the user.
Catalog::Xtream playlistXtream(const QString &m3uUrl)
{
    // The password field stays empty.
    return {m3uUrl, QStringLiteral("m3u"), QString()};
}

void throwIfClosed(const QPointer<M3uCatalog> &self)
{
    if (!self)
        throw CatalogError(QStringLiteral("content source closed"));
}

// The work of the background workers: reading a large file is theirs too.
std::shared_ptr<const M3uIndex> indexOfFile(const CatalogCacheFile &file)
{
    const std::optional<QByteArray> playlist = file.read();
    // A null index makes loadList download the playlist, while a playlist the index refuses throws
    // from build instead.
    return playlist ? M3uIndex::build(*playlist) : nullptr; // unreadable: downloaded instead
}

std::shared_ptr<const XmltvGuide> readGuide(const QByteArray &document, const std::shared_ptr<const M3uIndex> &index,
                                            XmltvWindow window)
{
    try {
        // Any std::exception from the parse yields an empty guide, so epg then finds no programmes
        // rather than failing.
        return std::make_shared<const XmltvGuide>(
            parseXmltv(document, index->guideChannels(), window, M3uCatalog::guideTextCap));
    } catch (const std::exception &) {
        return std::make_shared<const XmltvGuide>(); // damaged or oversized gzip
    }
}

std::shared_ptr<const std::vector<bool>> adultFlagsOf(const std::shared_ptr<const M3uIndex> &index)
{
    return std::make_shared<const std::vector<bool>>(index->liveWithAdultWords());
}

QList<Programme> programmesOf(const QList<XmltvProgramme> &entries)
{
    QList<Programme> programmes;
    for (const XmltvProgramme &entry : entries)
        programmes.append({entry.title, entry.description, QDateTime::fromMSecsSinceEpoch(entry.startMs),
                           QDateTime::fromMSecsSinceEpoch(entry.stopMs)});
    return programmes;
}

} // namespace

M3uCatalog::M3uCatalog(QString m3uUrl, QString epgUrl, QObject *parent)
    : Catalog(playlistXtream(m3uUrl), parent), m_m3uUrl(std::move(m3uUrl)), m_epgUrl(std::move(epgUrl))
{}

QString M3uCatalog::cacheOwnerOf(const QString &m3uUrl)
{
    return cacheOwner(playlistXtream(m3uUrl));
}

QCoro::Task<QList<Category>> M3uCatalog::categories(Kind kind)
{
    const Index index = co_await ensure();
    QList<Category> categories;
    // A category's id and name are both its text, which is the key inGroup looks up.
    for (const QString &group : index->groups(kind))
        categories.append({group, group});
    co_return filterCategories(std::move(categories), kidsOnly);
}

QCoro::Task<QList<Item>> M3uCatalog::items(Kind kind, QString categoryId)
{
    const Index index = co_await ensure();
    QList<Item> items = index->inGroup(kind, categoryId);
    // Live items are left as they are here; other kinds lose the items isAdult marks.
    if (kind != Kind::live)
        items.removeIf([](const Item &item) { return isAdult(item); });
    co_return items;
}

QCoro::Task<QList<Item>> M3uCatalog::allLive()
{
    QPointer<M3uCatalog> self(this);
    const Index index = co_await ensure();
    if (adultVisible(kidsOnly))
        co_return index->byKind(Kind::live);
    // Arguments of an awaited call are named first: GCC 12 destroys temporaries there twice.
    KeyedOnce<AdultFlags>::Request find = [index] { return findAdultLive(index); };
    const AdultFlags adult = co_await m_adultLive.get(onlyKey, std::move(find));
    throwIfClosed(self);
    // Checked again after the await, as the setting may have changed while the flags were being
    // found.
    if (adultVisible(kidsOnly))
        co_return index->byKind(Kind::live);
    QList<Item> items;
    const QList<Item> &live = index->byKind(Kind::live);
    for (qsizetype i = 0; i < live.size(); ++i) {
        // The flags run parallel to byKind(Kind::live), one per item.
        if (!(*adult)[size_t(i)])
            items.append(live[i]);
    }
    co_return items;
}

QCoro::Task<QList<Item>> M3uCatalog::allOf(Kind kind)
{
    const Index index = co_await ensure();
    co_return index->byKind(kind);
}

QCoro::Task<QList<Programme>> M3uCatalog::epg(qint64 streamId)
{
    const Index index = co_await ensure();
    const QString channel = index->tvg(streamId);
    // A configured guide address wins over the one in the playlist header.
    const QString address = m_epgUrl.isEmpty() ? index->headerEpg() : m_epgUrl;
    if (channel.isEmpty() || address.isEmpty())
        co_return {};
    // The request captures the client, the address and the index rather than the catalog, so the
    // load does not touch this object.
    KeyedOnce<Guide>::Request load = [client = &client(), url = QUrl(address), index] {
        return loadGuide(client, url, index);
    };
    const Guide guide = co_await m_epgFuture.get(onlyKey, std::move(load));
    co_return programmesOf(guide->upcoming(channel, nowMs(), upcomingEntries));
}

QCoro::Task<Details> M3uCatalog::details(Item item)
{
    const Index index = co_await ensure();
    Details details;
    details.plot = item.plot;
    if (item.kind == Kind::series)
        details.episodes = index->episodesBySeries(item.id);
    co_return details;
}

QString M3uCatalog::liveUrl(qint64 id) const
{
    return m_index ? m_index->liveUrl(id) : QString();
}

QString M3uCatalog::movieUrl(qint64 id, const QString &) const
{
    return m_index ? m_index->movieUrl(id) : QString();
}

QString M3uCatalog::episodeUrl(const QString &episodeId, const QString &) const
{
    return m_index ? m_index->episodeUrl(episodeId) : QString();
}

QCoro::Task<std::optional<QVariantMap>> M3uCatalog::lineStatus()
{
    // Failures become an "Unknown" status with the error text rather than an exception; a
    // CatalogError's text gets an "Exception: " prefix.
    try {
        co_await ensure();
    } catch (const CatalogError &error) {
        co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("Unknown")},
                              {QStringLiteral("error"), QStringLiteral("Exception: %1").arg(error.what())}};
    } catch (const std::exception &error) {
        co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("Unknown")},
                              {QStringLiteral("error"), QString::fromUtf8(error.what())}};
    }
    co_return QVariantMap{{QStringLiteral("status"), QStringLiteral("Active")}};
}

QCoro::Task<M3uCatalog::Index> M3uCatalog::ensure()
{
    QPointer<M3uCatalog> self(this);
    // Called at once, and only when no load is running or done: the cache is looked at then.
    KeyedOnce<Index>::Request load = [this] {
        return loadList(&client(), QUrl(m_m3uUrl), file(QStringLiteral("m3u")), cache().diskReadable());
    };
    const Index index = co_await m_loadFuture.get(onlyKey, std::move(load));
    // m_index is set only once the load has finished and the catalog is still open.
    throwIfClosed(self);
    m_index = index;
    co_return index;
}

QCoro::Task<M3uCatalog::Index> M3uCatalog::loadList(HttpTransport *client, QUrl url,
                                                    std::optional<CatalogCacheFile> file, bool cacheReadable)
{
    // The cache is used only when there is a file, the disk is readable and the file is younger
    // than six hours.
    if (file && cacheReadable && file->exists() && file->ageMs() < cacheFreshMs) {
        QFuture<Index> reading = QtConcurrent::run(&indexOfFile, *file);
        Index cached;
        try {
            cached = co_await reading;
        } catch (const QUnhandledException &failure) {
            // A playlist the index refused from the cache is thrown rather than downloaded again;
            // rethrowCause unwraps the exception that QtConcurrent wrapped in QUnhandledException.
            rethrowCause(failure); // a refused playlist
        }
        if (cached)
            co_return cached;
    }
    HttpRequest request = providerRequest(url, playlistTimeoutMs);
    const HttpResponse response = co_await client->send(std::move(request));
    if (response.status != 200)
        throw CatalogError::httpStatus(response.status);
    // The body is written in the background while the index is built on a worker.
    if (file)
        file->writeInBackground(response.body);
    QFuture<Index> building = QtConcurrent::run(&M3uIndex::build, response.body);
    Index index;
    try {
        index = co_await building;
    } catch (const QUnhandledException &failure) {
        rethrowCause(failure);
    }
    co_return index;
}

QCoro::Task<M3uCatalog::Guide> M3uCatalog::loadGuide(HttpTransport *client, QUrl url, Index index)
{
    HttpRequest request = providerRequest(url, guideTimeoutMs);
    request.maxBodyBytes = guideCap;
    HttpResponse response;
    try {
        response = co_await client->send(std::move(request));
    } catch (const std::exception &) {
        // Any failure of the request becomes status 0 and so an empty guide rather than an error.
        response.status = 0; // time-out, connection failure, over the cap
    }
    if (response.status != 200)
        co_return std::make_shared<const XmltvGuide>();
    const qint64 now = nowMs();
    const XmltvWindow window{now - guideBackMs, now + guideAheadMs};
    QFuture<Guide> reading = QtConcurrent::run(&readGuide, response.body, index, window);
    Guide guide = co_await reading;
    co_return guide;
}

QCoro::Task<M3uCatalog::AdultFlags> M3uCatalog::findAdultLive(Index index)
{
    // The flags are computed on a worker; the coroutine only awaits them.
    QFuture<AdultFlags> finding = QtConcurrent::run(&adultFlagsOf, std::move(index));
    AdultFlags found = co_await finding;
    co_return found;
}

} // namespace zelto
