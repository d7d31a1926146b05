/*
 * Turns the service's featured data into app state: the hero banner entries, the top channel
 * groups with their screenshots, and the adult-content settings. It also serves service search and
 * trailer clips. Items built from service data carry the "__hero" category, which lets resolveHero
 * swap them for the line's own item with the same cleaned, normalised name. Clip requests are
 * shared per title through m_clipCache. loadExtra fetches the extras for the current profile and,
 * after every await, checks that the session and profile are still the same before it applies
 * anything.
 */
#include "state/app_state.h"

#include "settings/preference_store.h"
#include "support/async.h"
#include "support/json_read.h"

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

#include <qcorofuture.h>

namespace zelto {

namespace {

// Marks items made from service data rather than from the line's catalog; resolveHero acts only on
// these.
const QString heroCategory = QStringLiteral("__hero");

// The id of a featured entry: a JSON number cut to a whole number, none for anything else.
std::optional<qint64> heroId(const QJsonValue &value)
{
    // Only JSON numbers count: the string "42" gives none.
    if (!value.isDouble())
        return std::nullopt;
    // Truncates toward zero: 42.9 gives 42 and -3.5 gives -3.
    const double whole = std::trunc(value.toDouble());
    // Written so that the comparison is also false for NaN and infinities. Values of magnitude
    // 9e18 or more give none, which keeps the cast in range of qint64.
    if (!(std::fabs(whole) < 9.0e18))
        return std::nullopt;
    return qint64(whole);
}

Item serviceItem(Kind kind, qint64 id, const QString &name, const QString &icon, const QString &rating)
{
    // The category set here is what later tells resolveHero that the item still has to be matched
    // to the line.
    return Item{kind, id, name, icon, rating, QStringLiteral("mp4"), {}, heroCategory};
}

// The source's item for a title from the service: the one with its id and its matching name,
// else the first with its matching name.
std::optional<Item> sourceItemOf(const Item &wanted, const QList<Item> &all)
{
    const QString key = Catalog::anorm(cleanName(wanted.name));
    std::optional<Item> sameName;
    for (const Item &item : all) {
        if (Catalog::anorm(cleanName(item.name)) != key)
            continue;
        if (item.id == wanted.id)
            return item;
        if (!sameName)
            sameName = item;
    }
    return sameName;
}

} // namespace

QList<Item> AppState::heroFromServer() const
{
    // An own line shows no service banner entries.
    if (isExt())
        return {};
    QList<Item> entries;
    for (const QJsonObject &entry : m_extra.hero) {
        const std::optional<qint64> id = heroId(entry.value(QLatin1String("id")));
        const QString name = json::text(entry.value(QLatin1String("n")));
        // Entries without a numeric id or a name are skipped.
        if (!id || name.isEmpty())
            continue;
        // Only "series" gives a series; any other or missing "k" gives a movie.
        const Kind kind =
            json::text(entry.value(QLatin1String("k"))) == QLatin1String("series") ? Kind::series : Kind::movie;
        entries.append(serviceItem(kind, *id, name, json::text(entry.value(QLatin1String("i"))),
                                   json::text(entry.value(QLatin1String("r")))));
    }
    return entries;
}

// Items that are not hero items, or calls made without a catalog, return unchanged. If listing
// fails or nothing matches, the service's item is returned. A matched item without an icon of its
// own takes the service's icon.
QCoro::Task<Item> AppState::resolveHero(Item item)
{
    const std::shared_ptr<Catalog> source = m_catalog;
    if (item.category != heroCategory || !source)
        co_return item;
    std::optional<Item> match;
    try {
        const QList<Item> all = co_await source->allOf(item.kind);
        QFuture<std::optional<Item>> matching = QtConcurrent::run(&sourceItemOf, item, all);
        match = co_await matching;
    } catch (...) {
        // The service's item opens as it is.
    }
    if (!match)
        co_return item;
    if (match->icon.isEmpty())
        match->icon = item.icon;
    co_return *match;
}

QCoro::Task<std::optional<QString>> AppState::clipFor(Item item)
{
    // No clips for a guest, an own line, or live channels.
    if (m_guest || isExt() || item.kind == Kind::live)
        co_return std::nullopt;
    // Key "<kind name>:<id>:<name>". The task stays in the cache, so later calls with the same key
    // await that task instead of asking the service again, even when its answer was none.
    const QString key = kindName(item.kind) + u':' + QString::number(item.id) + u':' + item.name;
    auto found = m_clipCache.find(key);
    if (found == m_clipCache.end())
        found = m_clipCache.insert(key, SharedTask<std::optional<QString>>(requestClip(item)));
    SharedTask<std::optional<QString>> clip = *found;
    co_return co_await clip.get();
}

// The ticket is taken before the token is awaited, so a session that ended in the meantime sends
// no request. Any failure gives none.
QCoro::Task<std::optional<QString>> AppState::requestClip(Item item)
{
    const SessionTicket ticket = sessionTicket();
    try {
        const QString user = (co_await userToken()).value_or(QString());
        if (ticket.holds())
            co_return co_await service()->clip(user, item.id, cleanName(item.name), item.kind == Kind::series);
    } catch (...) {
        // No clip: the banner keeps its still picture.
    }
    co_return std::nullopt;
}

QString AppState::shotOf(const Item &item) const
{
    if (isExt())
        return {};
    // Looked up by Catalog::chKey of the name; empty when the name has no screenshot.
    return m_shots.value(Catalog::chKey(item.name));
}

QCoro::Task<QList<Item>> AppState::searchIndex(QString query)
{
    if (m_guest || isExt())
        co_return {};
    const SessionTicket ticket = sessionTicket();
    QList<SearchHit> hits;
    try {
        const QString user = (co_await userToken()).value_or(QString());
        if (!ticket.holds())
            co_return {};
        hits = co_await service()->search(user, query);
    } catch (...) {
        co_return {};
    }
    // Hits with an id of 0 or less are dropped; "series" gives a series and anything else a movie.
    QList<Item> items;
    for (const SearchHit &hit : std::as_const(hits))
        if (hit.id > 0)
            items.append(serviceItem(hit.kind == QLatin1String("series") ? Kind::series : Kind::movie, hit.id, hit.name,
                                     hit.icon, hit.rating));
    co_return items;
}

void AppState::setExtra(const WebExtra &extra)
{
    // The screenshot map is rebuilt from scratch, so names left out of the new groups lose their
    // screenshot.
    m_extra = extra;
    m_shots.clear();
    // Every name in a group gets the screenshot of the group's first name, and the first group
    // that names a key keeps it. With groups [A,B] and [B,C] and screenshots A→x, B→y, the result
    // is A→x, B→x, C→y.
    for (const QStringList &group : extra.top) {
        if (group.isEmpty())
            continue;
        const QString shot = extra.shots.value(group.first());
        for (const QString &key : group)
            if (!m_shots.contains(key))
                m_shots.insert(key, shot);
    }
}

// The profile id and the profile token must both match; without a profile the id is none.
bool AppState::viewerIs(const std::optional<qint64> &profileId, const std::optional<QString> &profileToken) const
{
    const std::optional<qint64> entered = m_profile ? std::optional(m_profile->id) : std::nullopt;
    return entered == profileId && m_profileToken == profileToken;
}

QCoro::Task<void> AppState::loadExtra()
{
    // The profile id and token are captured before any await, so each check compares against the
    // profile that asked.
    if (m_guest || !m_session)
        co_return;
    const SessionTicket ticket = sessionTicket();
    // An answer for a profile that was left meanwhile would give its adult allowance to the next.
    const std::optional<qint64> profileId = m_profile ? std::optional(m_profile->id) : std::nullopt;
    const std::optional<QString> profileToken = m_profileToken;
    const auto stillWanted = [&] { return ticket.holds() && viewerIs(profileId, profileToken); };
    try {
        const QString user = (co_await userToken()).value_or(QString());
        if (!stillWanted())
            co_return;
        const WebExtra extra = co_await service()->webtvExtra(user, profileToken.value_or(QString()));
        if (!stillWanted())
            co_return;
        setExtra(extra);
        // Adult content is allowed only when the service turns it on and the profile is not a kids
        // profile. A change is written to the static Catalog flag and the catalog is refreshed.
        const bool allowed = m_extra.adultOn && !(m_profile && m_profile->kids);
        if (allowed != Catalog::adultAllowed) {
            Catalog::adultAllowed = allowed;
            refreshCatalog();
        }
        if (!allowed) {
            const std::optional<QStringList> kept = prefs().getStringList(QStringLiteral("adult_l"));
            // The stored title list is used only when its saved version equals the version the
            // service announces and the list exists. Otherwise the list is fetched, applied, and
            // stored, version first and then the titles.
            if (prefs().getString(QStringLiteral("adult_v")) == m_extra.adultV && kept) {
                Catalog::adultSet = QSet<QString>(kept->begin(), kept->end());
            } else {
                const AdultList list = co_await service()->webtvAdult(user);
                if (!stillWanted())
                    co_return;
                Catalog::adultSet = list.titles;
                co_await prefs().setString(QStringLiteral("adult_v"), list.version);
                if (!stillWanted())
                    co_return;
                co_await prefs().setStringList(QStringLiteral("adult_l"),
                                               QStringList(list.titles.begin(), list.titles.end()));
                if (!stillWanted())
                    co_return;
            }
        }
        // The top groups may have changed with the extras, so the computed top channels are
        // forgotten, and refilled if they are shown.
        forgetTop();
        notify();
    } catch (...) {
        // Featured content is optional: what arrived before the failure stays.
    }
}

} // namespace zelto
