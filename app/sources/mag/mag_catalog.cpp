/*
 * Serves a MAG portal as a catalog: each request is a parameter map sent through m_portal.call,
 * and its answer is read by ProviderJson::readRows with a MagReplies reader. Channel lists and
 * categories are shared by key through m_once, and movie lists per category through m_onceMovies,
 * until forceFresh clears them. Listing channels and movies fills m_cmds with the portal command
 * of each item, which resolve later turns into a stream link with create_link. Series are not
 * offered.
 */
#include "sources/mag/mag_catalog.h"

#include "sources/catalog_pattern.h"
#include "sources/json/provider_json.h"
#include "sources/mag/mag_source_closed.h"

#include <QPointer>

namespace zelto {

namespace {

// moviePages stops earlier on an empty page or once the reported total is reached.
constexpr int maxMoviePages = 12;
const QString noStreamLink = QStringLiteral("Portal yayın adresi vermedi");

const MagPortal::Params allChannelsQuery = {{"type", "itv"}, {"action", "get_all_channels"}};
const MagPortal::Params liveCategoriesQuery = {{"type", "itv"}, {"action", "get_genres"}};
const MagPortal::Params movieCategoriesQuery = {{"type", "vod"}, {"action", "get_categories"}};

// The category id is sent both as category and as genre; pages count from 1.
MagPortal::Params moviePageQuery(const QString &categoryId, int page)
{
    return {{"type", "vod"},       {"action", "get_ordered_list"}, {"category", categoryId},
            {"genre", categoryId}, {"p", QString::number(page)},   {"sortby", "added"}};
}

MagPortal::Params guideQuery(qint64 streamId)
{
    return {{"type", "itv"}, {"action", "get_short_epg"}, {"ch_id", QString::number(streamId)}, {"size", "6"}};
}

MagPortal::Params linkQuery(const QString &type, const QString &command)
{
    return {{"type", type},          {"action", "create_link"}, {"cmd", command}, {"series", ""},
            {"forced_storage", "0"}, {"disable_ad", "0"},       {"download", "0"}};
}

} // namespace

// The base is built first, so client() is ready when m_portal takes it.
MagCatalog::MagCatalog(QString portal, QString mac, QObject *parent)
    : Catalog(Xtream{portal, mac, QString()}, parent), m_portal(std::move(portal), std::move(mac), client())
{}

// Every call with the same key shares one portal request; request is captured by value so it
// outlives the caller's arguments.
QCoro::Task<ProviderValue> MagCatalog::once(QString key, MagPortal::Params request)
{
    return m_once.get(std::move(key), [this, request] { return m_portal.call(request); });
}

// The shared answer is read again on each call, refilling m_cmds; channels are returned
// unfiltered.
QCoro::Task<QList<Item>> MagCatalog::channels()
{
    QPointer<MagCatalog> self(this);
    const ProviderValue answer = co_await once(QStringLiteral("itv:all"), allChannelsQuery);
    // Checks through MagSourceClosed::ensureAlive that the catalog still exists before members are
    // used after an await.
    MagSourceClosed::ensureAlive(self);
    const auto read = [address = portal()](const ProviderValue &rows) { return MagReplies::channels(rows, address); };
    QList<MagReplies::Stream> streams = co_await ProviderJson::readRows(answer, read);
    MagSourceClosed::ensureAlive(self);
    QList<Item> channels;
    for (MagReplies::Stream &channel : streams) {
        m_cmds.insert(channel.item.key(), channel.cmd);
        channels.append(std::move(channel.item));
    }
    co_return channels;
}

QCoro::Task<QList<Category>> MagCatalog::categories(Kind kind)
{
    if (kind == Kind::series)
        co_return {};
    QPointer<MagCatalog> self(this);
    const QString key = "cat:" + kindName(kind);
    const ProviderValue answer = co_await once(key, kind == Kind::live ? liveCategoriesQuery : movieCategoriesQuery);
    QList<Category> categories = co_await ProviderJson::readRows(answer, &MagReplies::categories);
    MagSourceClosed::ensureAlive(self);
    // Categories go through filterCategories with kidsOnly; series have none.
    co_return filterCategories(std::move(categories), kidsOnly);
}

QCoro::Task<QList<Item>> MagCatalog::items(Kind kind, QString categoryId)
{
    if (kind == Kind::series)
        co_return {};
    // Movies are fetched once per category under "vod:" plus its id; live items are the shared
    // channel list cut to the category.
    if (kind == Kind::movie) {
        const QString key = "vod:" + categoryId;
        const KeyedOnce<QList<Item>>::Request request = [this, categoryId] { return moviePages(categoryId); };
        QList<Item> movies = co_await m_onceMovies.get(key, request);
        co_return movies;
    }
    QList<Item> inCategory = co_await channels();
    inCategory.removeIf([&categoryId](const Item &channel) { return channel.category != categoryId; });
    co_return inCategory;
}

QCoro::Task<QList<Item>> MagCatalog::moviePages(QString categoryId)
{
    QPointer<MagCatalog> self(this);
    QList<Item> movies;
    for (int page = 1; page <= maxMoviePages; ++page) {
        const ProviderValue answer = co_await m_portal.call(moviePageQuery(categoryId, page));
        MagSourceClosed::ensureAlive(self);
        const auto read = [categoryId, address = portal()](const ProviderValue &rows) {
            return std::make_pair(MagReplies::movies(rows, categoryId, address), MagReplies::totalItems(rows));
        };
        auto [found, total] = co_await ProviderJson::readRows(answer, read);
        MagSourceClosed::ensureAlive(self);
        if (found.rows == 0)
            break;
        movies += moviesOf(std::move(found.movies));
        // The count is of kept movies, so adult entries dropped by moviesOf can cause another page
        // request, up to maxMoviePages: with a total of 30 and no adult rows, pages of 14, 14 and
        // 2 stop the loop after the third.
        if (movies.size() >= total)
            break;
    }
    co_return movies;
}

QList<Item> MagCatalog::moviesOf(QList<MagReplies::Stream> found)
{
    QList<Item> movies;
    for (MagReplies::Stream &movie : found) {
        // Commands are recorded for every movie, adult ones too, though only the others are
        // returned.
        m_cmds.insert(movie.item.key(), movie.cmd);
        if (!isAdult(movie.item))
            movies.append(std::move(movie.item));
    }
    return movies;
}

QCoro::Task<QList<Item>> MagCatalog::allLive()
{
    QList<Item> live = co_await channels();
    if (!adultVisible(kidsOnly))
        live.removeIf([](const Item &channel) { return adult().matches(channel.name); });
    co_return live;
}

// Only live items are given, without the adult filter of allLive.
QCoro::Task<QList<Item>> MagCatalog::allOf(Kind kind)
{
    if (kind != Kind::live)
        co_return {};
    QList<Item> live = co_await channels();
    co_return live;
}

QCoro::Task<QList<Programme>> MagCatalog::epg(qint64 streamId)
{
    try {
        const ProviderValue answer = co_await m_portal.call(guideQuery(streamId));
        QList<Programme> guide = co_await ProviderJson::readRows(answer, &MagReplies::programmes);
        co_return guide;
    } catch (...) {
        co_return {};
    }
}

// No portal request: the plot comes from the item as listed.
QCoro::Task<Details> MagCatalog::details(Item item)
{
    Details details;
    details.plot = item.plot;
    co_return details;
}

// The address is a placeholder that resolve turns into a real link when played.
QString MagCatalog::liveUrl(qint64 id) const
{
    return "mag://live/" + QString::number(id);
}

QString MagCatalog::movieUrl(qint64 id, const QString &) const
{
    return "mag://movie/" + QString::number(id);
}

QCoro::Task<std::optional<QVariantMap>> MagCatalog::lineStatus()
{
    QString failure;
    try {
        co_await m_portal.auth();
        co_return QVariantMap{{"status", "Active"}};
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
    }
    co_return QVariantMap{{"status", "Unknown"}, {"error", failure}};
}

QCoro::Task<QString> MagCatalog::resolve(QString address)
{
    static const CatalogPattern magAddress(QStringLiteral("^mag://(live|movie)/(\\d+)$"));
    if (!magAddress.matches(address))
        co_return address;
    QPointer<MagCatalog> self(this);
    const QStringList parts = address.sliced(int(sizeof("mag://") - 1)).split('/');
    const QString key = parts[0] + ':' + parts[1];
    const bool live = parts[0] == "live";
    QString command = m_cmds.value(key);
    // Only live items reload the channel list; a movie without a stored command is asked for with
    // an empty command.
    if (live && command.isEmpty()) {
        try {
            co_await channels();
        } catch (...) {
            // A missing channel list leaves the portal's usual command form.
        }
        MagSourceClosed::ensureAlive(self);
        command = m_cmds.value(key);
        if (command.isEmpty())
            command = "ffmpeg http://localhost/ch/" + parts[1] + '_';
    }
    co_return co_await streamLink(live ? "itv" : "vod", command);
}

QCoro::Task<QString> MagCatalog::streamLink(QString type, QString command)
{
    const ProviderValue answer = co_await m_portal.call(linkQuery(type, command));
    const QString link = co_await ProviderJson::readRows(answer, &MagReplies::link);
    // An empty link raises CatalogError with noStreamLink.
    if (link.isEmpty())
        throw CatalogError(noStreamLink);
    co_return link;
}

void MagCatalog::forceFresh()
{
    // Shared answers are dropped so the next calls ask the portal again; m_cmds is kept.
    m_once.clear();
    m_onceMovies.clear();
    Catalog::forceFresh();
}

} // namespace zelto
