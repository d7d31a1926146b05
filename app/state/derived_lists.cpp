/*
 * Builds the lists that AppState derives from the profile's data and the line's catalog: the
 * titles to continue watching, picks "for you", and the top channels. Continue watching reads the
 * watch history and the saved positions, turning ids into items through KnownTitles, which reads
 * each kind's recent and favourite lists at most once. The top channels are computed by one shared
 * computeTop per generation; topChannels joins it and caches its result. forgetTop raises the
 * generation, so a result that arrives late is dropped, and it queues a refill of the model. The
 * heavy picking runs on a QtConcurrent worker that the coroutine awaits.
 */
#include "state/app_state.h"

#include "sources/values.h"
#include "state/recommendations.h"
#include "state/top_channel_picker.h"
#include "support/async.h"
#include "support/json_read.h"

#include <QJsonArray>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <array>

#include <qcorofuture.h>

namespace zelto {

namespace {

// Upper bound on continue-watching entries: add ignores every item once the list holds this many.
constexpr qsizetype continueCap = 20;

// The titles the profile keeps of each kind on the current line, by id: the first entry of an id
// among its recent items and then its favourites. Each kind is read once, so that a list of
// hundreds of titles is looked up without reading the lists again for each.
class KnownTitles
{
public:
    // Holds the data object by reference, so a KnownTitles must not outlive the JSON it reads;
    // continueWatching keeps it local for this reason.
    KnownTitles(const QJsonObject &data, const QString &linePart) : m_data(data), m_linePart(linePart) {}

    // None when neither list of that kind has the id; otherwise Item::fromWeb builds the item from
    // the stored entry.
    std::optional<Item> find(Kind kind, const QString &id)
    {
        const QHash<QString, QJsonObject> &byId = titlesOf(kind);
        const auto found = byId.constFind(id);
        if (found == byId.constEnd())
            return std::nullopt;
        return Item::fromWeb(kind, *found);
    }

private:
    // Builds the map for a kind on first use and reuses it after that. Recent entries are read
    // before favourites and an id already present is not replaced, so the first entry wins: a
    // recent entry of an id beats its favourite entry. The lists read are "pp_recent_<line>_<kind
    // word>" and then "pp_fav_<line>_<kind word>".
    const QHash<QString, QJsonObject> &titlesOf(Kind kind)
    {
        std::optional<QHash<QString, QJsonObject>> &titles = m_byKind[size_t(kind)];
        if (titles)
            return *titles;
        titles.emplace();
        const QString word = AppState::kindText(kind);
        for (const QString &list : {QStringLiteral("pp_recent_"), QStringLiteral("pp_fav_")})
            for (const QJsonValue &entry : m_data.value(list + m_linePart + u'_' + word).toArray()) {
                const QString id = json::text(entry.toObject().value(QLatin1String("id")));
                if (entry.isObject() && !titles->contains(id))
                    titles->insert(id, entry.toObject());
            }
        return *titles;
    }

    const QJsonObject &m_data;
    const QString m_linePart;
    // One lazily filled map per kind, indexed by the kind's value, so a kind must fit the three
    // slots.
    std::array<std::optional<QHash<QString, QJsonObject>>, 3> m_byKind;
};

} // namespace

// History entries come first, in history order. After them come movies with an unfinished
// position, latest "at" first. A position is unfinished when it is an object without an "x" field.
// Ids that neither list of the line knows are skipped, and an item key already taken is not added
// again.
QList<ContinueEntry> AppState::continueWatching() const
{
    const QJsonObject positions = m_data.value(QStringLiteral("pp_pos_") + linePart()).toObject();
    const auto unfinished = [&](const QString &positionKey) {
        const QJsonValue entry = positions.value(positionKey);
        return entry.isObject() && !entry.toObject().contains(QLatin1String("x"));
    };
    KnownTitles known(m_data, linePart());
    QList<ContinueEntry> titles;
    QSet<QString> taken;
    const auto add = [&](const std::optional<Item> &item, const std::optional<QString> &episodeId) {
        if (item && titles.size() < continueCap && !taken.contains(item->key())) {
            taken.insert(item->key());
            titles.append({*item, episodeId});
        }
    };

    // A "vod" entry counts only while its movie position is unfinished. A "series" entry counts
    // when lastEpisode finds an episode, and that episode goes with the row.
    for (const QJsonValue &value : listAt(QStringLiteral("pp_tvhist_") + linePart())) {
        if (!value.isObject())
            continue;
        const QJsonObject entry = value.toObject();
        const QString id = json::text(entry.value(QLatin1String("id")));
        const QString word = json::text(entry.value(QLatin1String("k")));
        if (word == QLatin1String("vod") && unfinished(QStringLiteral("movie:") + id)) {
            add(known.find(Kind::movie, id), std::nullopt);
        } else if (word == QLatin1String("series")) {
            // The id goes through wholeNumber and back to text, so "42" stays "42" and anything
            // that is not a whole number becomes "0".
            const std::optional<QString> episode = lastEpisode(QString::number(wholeNumber(id).value_or(0)));
            if (episode)
                add(known.find(Kind::series, id), episode);
        }
    }

    // mid(6) drops the six characters of "movie:", so "movie:17" gives the id "17".
    QList<std::pair<double, QString>> movies; // "at" and id, of movies in progress
    for (auto it = positions.constBegin(); it != positions.constEnd(); ++it)
        if (it.key().startsWith(QLatin1String("movie:")) && unfinished(it.key()))
            movies.append({it.value().toObject().value(QLatin1String("at")).toDouble(), it.key().mid(6)});
    // Sorted by "at" from high to low, for example 300 before 120. stable_sort keeps the hash's
    // iteration order among equal values.
    std::stable_sort(movies.begin(), movies.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &movie : std::as_const(movies))
        add(known.find(Kind::movie, movie.second), std::nullopt);
    return titles;
}

// Progress and minutes left are looked up by the row's position key, so a series row uses
// "ep:<episode id>". Because setRows keeps rows whose titles did not change, a refresh that only
// moves progress does not reset the view.
void AppState::refreshContinueModel()
{
    QList<ItemListModel::Row> rows;
    for (const ContinueEntry &entry : continueWatching()) {
        ItemListModel::Row row{entry.item, entry.episodeId, std::nullopt, std::nullopt, {}};
        row.progress = progress(row.positionKey());
        row.minutesLeft = minutesLeft(row.positionKey());
        rows.append(row);
    }
    m_continueModel->setRows(rows);
}

// The catalog is copied into a local shared pointer so that a line change during the awaits cannot
// drop it in mid-call. The result is empty without a catalog or without taste categories.
// Categories are listed one after another, and one that fails adds nothing to the lists.
QCoro::Task<QList<Item>> AppState::forYou()
{
    const std::shared_ptr<Catalog> source = m_catalog;
    if (!source)
        co_return {};
    const Recommendations::Taste taste = Recommendations::tasteOf(listAt(QStringLiteral("pp_tvhist_") + linePart()));
    if (taste.categories.isEmpty())
        co_return {};
    QList<Recommendations::Candidates> lists;
    for (const Recommendations::Category &category : taste.categories) {
        try {
            const QList<Item> items = co_await source->items(category.kind(), category.id);
            lists.append({category.word, items});
        } catch (...) {
            // A category that cannot be listed gives no picks.
        }
    }
    // Picking runs on a worker thread. The lists and the watched set are handed to it as
    // arguments, so the coroutine's locals are not shared with it.
    QFuture<QList<Item>> picking = QtConcurrent::run(&Recommendations::picksOf, lists, taste.watched);
    QList<Item> picks = co_await picking;
    co_return picks;
}

// Empty for an own line (isExt), without a catalog, without top groups from the service, or for a
// kids profile. A cached list is returned at once; otherwise this joins the running computation,
// starting one when there is none. If the computation fails, the result is empty, and the next
// call starts a new one because computeTop has reset m_topFuture.
QCoro::Task<QList<Item>> AppState::topChannels()
{
    if (!m_catalog || isExt() || m_extra.top.isEmpty() || (m_profile && m_profile->kids))
        co_return {};
    if (m_topCache)
        co_return QList<Item>(*m_topCache);
    if (!m_topFuture)
        m_topFuture.emplace(computeTop(m_topGeneration));
    // A local copy is awaited because m_topFuture can be reset while this waits, by computeTop
    // finishing or by forgetTop.
    SharedTask<QList<Item>> computation = *m_topFuture;
    const quint64 generation = m_topGeneration;
    QPointer<AppState> self(this);
    std::optional<QList<Item>> channels;
    try {
        channels = co_await computation.get();
    } catch (...) {
        // Nothing is kept: the next call computes again.
    }
    if (!self)
        co_return {};
    // Forgotten meanwhile: the list of the new line or featured content is the answer.
    if (generation != m_topGeneration)
        co_return co_await topChannels();
    co_return channels.value_or(QList<Item>());
}

// The result is stored in the cache, and the future cleared, only while the object is alive and
// the generation is still the one this ran for. A result from a forgotten generation reaches only
// the callers that were already waiting. On failure the future is cleared first and the exception
// is rethrown to those callers.
QCoro::Task<QList<Item>> AppState::computeTop(quint64 generation)
{
    QPointer<AppState> self(this);
    const std::shared_ptr<Catalog> source = m_catalog;
    const QList<QStringList> groups = m_extra.top;
    try {
        QHash<QString, QString> titles;
        try {
            // Failing to list the categories is tolerated; failing to list the channels at the
            // next await is not, and goes to the outer handler.
            const QList<Category> categories = co_await source->categories(Kind::live);
            for (const Category &category : categories)
                titles.insert(category.id, category.title);
        } catch (...) {
            // Without titles only the names score.
        }
        const QList<Item> channels = co_await source->allLive();
        QFuture<QList<Item>> picking = QtConcurrent::run(&TopChannelPicker::pick, groups, channels, titles);
        QList<Item> top = co_await picking;
        if (self && generation == m_topGeneration) {
            m_topCache = top;
            m_topFuture.reset();
        }
        co_return top;
    } catch (...) {
        if (self && generation == m_topGeneration)
            m_topFuture.reset();
        throw;
    }
}

// Raising the generation makes a running computeTop leave the cache alone and makes any refill
// queued earlier do nothing. The model is refilled only after loadTopChannels has asked for it.
// The queued call runs after the current change has finished, and if another forgetTop comes
// first, only the newest queued refill runs.
void AppState::forgetTop()
{
    ++m_topGeneration;
    m_topCache.reset();
    m_topFuture.reset();
    m_topModel->setRows({});
    if (!m_topWanted)
        return;
    m_topModel->setLoading(true);
    // Filled again once the change that forgot them is complete, with its line and profile.
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_topGeneration] {
            if (generation == m_topGeneration)
                fireAndForget(fillTopModel());
        },
        Qt::QueuedConnection);
}

void AppState::loadTopChannels()
{
    // From now on every forgetTop queues a refill of the model.
    m_topWanted = true;
    fireAndForget(fillTopModel());
}

QCoro::Task<void> AppState::fillTopModel()
{
    QPointer<AppState> self(this);
    // The loading state is set only when nothing is cached, since a cached list returns without
    // waiting.
    if (!m_topCache)
        m_topModel->setLoading(true);
    const QList<Item> channels = co_await topChannels();
    if (!self)
        co_return;
    QList<ItemListModel::Row> rows;
    for (const Item &channel : channels)
        rows.append({channel, std::nullopt, std::nullopt, std::nullopt, shotOf(channel)});
    m_topModel->setRows(rows);
    m_topModel->setLoading(false);
}

} // namespace zelto
