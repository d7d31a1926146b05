/*
 * Keeps a per-profile JSON map of viewing data (positions, seen episodes, favourites, recents,
 * history, hidden categories, outro lengths), saves it on the device and syncs it with the
 * service. Every write goes through set, which updates the map, writes the local copy and the
 * unsent record at once, and restarts a debounce timer whose flush sends the dirty keys. Only one
 * send runs at a time, and its result is applied to the unsent record of the owner that was
 * current when it started. loadData fetches the service's map and lays local changes that are
 * pending or made during the fetch on top of it. Most keys carry the subscription line id, so data
 * of different lines stays apart in one map.
 */
#include "state/app_state.h"

#include "settings/preference_store.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/json_read.h"

#include <QJsonArray>
#include <algorithm>
#include <cmath>

namespace zelto {

namespace {

// Each set restarts the flush timer, so a burst of writes becomes one send 1.5 s after the last of
// them.
constexpr int flushDelayMs = 1500;
// refreshData waits at most this long for the flush and then at most this long for the load.
constexpr int refreshBoundMs = 3000;
// Caps on stored list sizes; the position map keeps the newest entries by their "at" stamp.
constexpr int positionCap = 300;
constexpr int recentCap = 40;
constexpr int historyCap = 60;
constexpr int favouriteCap = 300;
// The seen list drops ids from its front, so the oldest ones go first.
constexpr int seenCap = 3000;
// Outro lengths outside 15..420 seconds are ignored when set and read back as absent.
constexpr int outroMin = 15;
constexpr int outroMax = 420;

// Keeps order and removes every entry with a matching id, not only the first.
QJsonArray withoutId(const QJsonArray &list, const QString &id)
{
    QJsonArray out;
    for (const QJsonValue &entry : list)
        if (json::text(entry.toObject().value(QStringLiteral("id"))) != id)
            out.append(entry);
    return out;
}

// A cap of zero or less gives an empty array.
QJsonArray firstOf(const QJsonArray &list, int cap)
{
    QJsonArray out;
    for (qsizetype i = 0; i < list.size() && i < cap; ++i)
        out.append(list.at(i));
    return out;
}

// Entries that do not parse to a positive id are dropped, so broken stored items never reach the
// lists shown.
QList<Item> itemsOf(Kind kind, const QJsonArray &list)
{
    QList<Item> items;
    for (const QJsonValue &entry : list) {
        const Item item = Item::fromWeb(kind, entry.toObject());
        if (item.id > 0)
            items.append(item);
    }
    return items;
}

// Tells whether a position entry is one of a title in progress.
bool inProgress(const QJsonObject &entry)
{
    // Finished entries carry "x" and a time of 0, so both tests exclude them; a missing entry
    // reads as an empty object and also yields false.
    return !entry.isEmpty() && !entry.contains(QStringLiteral("x")) && entry.value(QStringLiteral("t")).isDouble() &&
           entry.value(QStringLiteral("t")).toDouble() > 0;
}

} // namespace

// Gives "0" when there is no subscription, so keys still form and line-less data shares the "0"
// slot.
QString AppState::linePart() const
{
    return QString::number(m_sub ? m_sub->id : 0);
}

// Movies map to "vod"; the return after the switch covers values outside the enum.
QString AppState::kindText(Kind kind)
{
    switch (kind) {
    case Kind::live:
        return QStringLiteral("live");
    case Kind::movie:
        return QStringLiteral("vod");
    case Kind::series:
        return QStringLiteral("series");
    }
    return QStringLiteral("live");
}

// Episode keys share the series namespace, e.g. "ep:42" is stored as "series:42"; other keys pass
// unchanged.
QString AppState::positionKey(const QString &key)
{
    return key.startsWith(QLatin1String("ep:")) ? QStringLiteral("series:") + key.mid(3) : key;
}

QString AppState::localDataKey() const
{
    return QStringLiteral("pd_%1_%2").arg(m_profile ? m_profile->id : 0).arg(linePart());
}

// Scoped by user and profile but not line; this string is also the owner name the dirty keys
// belong to.
QString AppState::unsentKey(qint64 profileId) const
{
    return QStringLiteral("pd_unsent_%1_%2").arg(m_session ? m_session->user.id : 0).arg(profileId);
}

// The whole map is rewritten on every set.
void AppState::writeLocalCopy()
{
    m_records.put(localDataKey(), m_data);
}

QJsonObject AppState::localData() const
{
    return m_records.get(localDataKey()).value_or(QJsonObject());
}

// Unsent keys on disk.

QStringList AppState::unsentKeys() const
{
    // A send in flight for the current owner is counted too, so a record written during the send
    // still holds those keys if the send fails or the app stops.
    QStringList keys = m_dirty;
    if (!m_dirtyOwner.isEmpty() && m_sendingOwner == m_dirtyOwner)
        for (const QString &key : m_sendingKeys)
            if (!keys.contains(key))
                keys.append(key);
    return keys;
}

void AppState::persistUnsent()
{
    // Nothing a guest does is ever sent, so there is nothing to keep for later.
    if (m_guest || m_dirtyOwner.isEmpty())
        return;
    // Values are read at write time, so the record always mirrors the latest map.
    const QStringList keys = unsentKeys();
    if (keys.isEmpty()) {
        // With nothing pending the record is removed instead of being kept empty.
        m_records.remove(m_dirtyOwner);
        return;
    }
    QJsonObject record;
    for (const QString &key : keys)
        record.insert(key, m_data.contains(key) ? m_data.value(key) : QJsonValue(QJsonValue::Null));
    m_records.put(m_dirtyOwner, record);
}

// Only keys are requeued; the next flush reads their current values, so edits made during the
// failed send win.
void AppState::requeue(const DataChanges &changes)
{
    for (const auto &change : changes)
        if (!m_dirty.contains(change.first))
            m_dirty.append(change.first);
}

// Used when a failed send belonged to a profile no longer current; a value already in that
// profile's record is not overwritten.
void AppState::keepUnsentOf(const QString &owner, const DataChanges &changes)
{
    QJsonObject record = m_records.get(owner).value_or(QJsonObject());
    for (const auto &[key, value] : changes)
        if (!record.contains(key))
            record.insert(key, value);
    m_records.put(owner, record);
}

// A key is cleared only if its stored value equals the sent one, so a key changed again after the
// send stays pending; an emptied record is removed.
void AppState::forgetSentOf(const QString &owner, const DataChanges &changes)
{
    const std::optional<QJsonObject> stored = m_records.get(owner);
    if (!stored)
        return;
    QJsonObject record = *stored;
    for (const auto &[key, value] : changes)
        if (record.value(key) == value)
            record.remove(key);
    if (record.isEmpty())
        m_records.remove(owner);
    else
        m_records.put(owner, record);
}

void AppState::adoptUnsent()
{
    // Profile id 0 when no profile is active.
    const QString owner = unsentKey(m_profile ? m_profile->id : 0);
    // Keys of another profile are on disk under that profile; they never meet this one's map.
    if (owner != m_dirtyOwner)
        m_dirty.clear();
    m_dirtyOwner = owner;
    const QJsonObject record = m_records.get(owner).value_or(QJsonObject());
    // Stored values are laid over the map and each key is marked dirty, so the next flush sends
    // them for this profile.
    for (auto it = record.constBegin(); it != record.constEnd(); ++it) {
        if (it.value().isNull())
            m_data.remove(it.key());
        else
            m_data.insert(it.key(), it.value());
        if (!m_dirty.contains(it.key()))
            m_dirty.append(it.key());
    }
}

void AppState::dropUnsent()
{
    // What could not be sent stays in the profile's record; the next profile starts clean.
    m_dirty.clear();
    // With the owner cleared, a send still running for the old profile takes the other-owner
    // branches in send and updates that profile's record on disk.
    m_dirtyOwner.clear();
}

// Writing and sending.

void AppState::set(const QString &key, const std::optional<QJsonValue> &value)
{
    // No value removes the key; the removal is still marked dirty and goes out as null.
    if (value)
        m_data.insert(key, *value);
    else
        m_data.remove(key);
    if (!m_dirty.contains(key))
        m_dirty.append(key);
    // The counter lets loadData find keys written while a fetch was running.
    m_changedAt.insert(key, ++m_changes);
    // The local copy and unsent record are written before any send, so the change survives an exit
    // before the timer fires.
    writeLocalCopy();
    persistUnsent();
    // The timer is made once and reused; each start restarts the countdown.
    if (!m_flushTimer) {
        m_flushTimer = makeTimer();
        m_flushTimer->setSingleShot(true);
        connect(m_flushTimer.get(), &Timer::timeout, this, [this] { fireAndForget(flush()); });
    }
    m_flushTimer->start(flushDelayMs);
}

QCoro::Task<void> AppState::waitForSend()
{
    // Loops because another send may have begun by the time this one's await resumes; the copied
    // handle keeps the awaited task alive if m_sending is replaced.
    QPointer<AppState> self(this);
    while (self && m_sending && !m_sending->isDone()) {
        SharedTask<void> running = *m_sending;
        co_await running.get();
    }
}

QCoro::Task<void> AppState::flush()
{
    // The pending keys go now, so the debounce is no longer needed.
    if (m_flushTimer)
        m_flushTimer->stop();
    QPointer<AppState> self(this);
    // One send at a time, so that the values of a key reach the service in the order they were set.
    co_await waitForSend();
    // Without a profile token nothing is sent and the keys stay dirty for a later flush.
    if (!self || m_guest || m_dirty.isEmpty() || !m_profileToken)
        co_return;
    DataChanges changes;
    // Values are taken at this moment; removed keys are sent as null.
    for (const QString &key : std::as_const(m_dirty))
        changes.append({key, m_data.contains(key) ? m_data.value(key) : QJsonValue(QJsonValue::Null)});
    // Keys leave the dirty list so writes during the send mark them dirty again, while unsentKeys
    // still counts them through m_sendingKeys.
    m_sendingKeys = m_dirty;
    m_sendingOwner = m_dirtyOwner;
    m_dirty.clear();
    // The owner captured here decides which record the result updates, even if the profile changes
    // during the send.
    m_sending.emplace(send(changes, *m_profileToken, m_dirtyOwner));
    SharedTask<void> running = *m_sending;
    co_await running.get();
}

QCoro::Task<void> AppState::send(DataChanges changes, QString profileToken, QString owner)
{
    QPointer<AppState> self(this);
    bool sent = false;
    try {
        // A missing user token is sent as an empty string.
        const QString user = (co_await userToken()).value_or(QString());
        if (self) {
            co_await service()->saveProfileData(user, profileToken, changes);
            sent = true;
        }
    } catch (...) {
        // The keys go with a later flush; nothing is shown.
    }
    // If the object is gone, no bookkeeping is done.
    if (!self)
        co_return;
    m_sendingKeys.clear();
    m_sendingOwner.clear();
    // For the current owner, failed keys are requeued and the record is rewritten; for another
    // owner only its stored record is updated.
    if (owner == m_dirtyOwner) {
        if (!sent)
            requeue(changes);
        persistUnsent();
    } else if (sent) {
        forgetSentOf(owner, changes);
    } else {
        keepUnsentOf(owner, changes);
    }
}

// Unions the keys unsent at the start, those unsent now and those written after the counter value;
// e.g. with changesBefore 10, a key written as change 11 during the fetch is kept even if already
// sent.
QStringList AppState::localKeysSince(const QStringList &unsentBefore, quint64 changesBefore) const
{
    QStringList keys = unsentBefore;
    for (const QString &key : unsentKeys())
        if (!keys.contains(key))
            keys.append(key);
    for (auto it = m_changedAt.constBegin(); it != m_changedAt.constEnd(); ++it)
        if (it.value() > changesBefore && !keys.contains(it.key()))
            keys.append(it.key());
    return keys;
}

bool AppState::canLoadData() const
{
    return !m_guest && m_profile && m_profileToken && m_sub;
}

QCoro::Task<void> AppState::loadData()
{
    if (!canLoadData())
        co_return;
    // The ticket is checked after every await, so a result is dropped once it no longer holds.
    const SessionTicket ticket = sessionTicket();
    // The service's map holds what is being sent only once the send has ended.
    co_await waitForSend();
    if (!ticket.holds() || !canLoadData())
        co_return;
    // Ids and token are copied before awaiting, so the answer can be checked against the profile
    // and line it was asked for.
    const qint64 profileId = m_profile->id;
    const qint64 lineId = m_sub->id;
    const QString profileToken = *m_profileToken;
    // The answer may have been read before a send that ends while it comes back.
    const QStringList unsentBefore = unsentKeys();
    const quint64 changesBefore = m_changes;
    bool profileGone = false;
    try {
        const QString user = (co_await userToken()).value_or(QString());
        if (!ticket.holds())
            co_return;
        QJsonObject merged = co_await service()->profileData(user, profileToken, lineId);
        // An answer for a profile or line that is no longer active is thrown away.
        if (!ticket.holds() || !m_profile || m_profile->id != profileId || !m_sub || m_sub->id != lineId)
            co_return;
        // Changes not yet sent, or sent while the map was fetched, win over the service's map,
        // removals included.
        for (const QString &key : localKeysSince(unsentBefore, changesBefore)) {
            if (m_data.contains(key))
                merged.insert(key, m_data.value(key));
            else
                merged.remove(key);
        }
        // The whole map is replaced, so keys absent on the service and not pending locally
        // disappear.
        m_data = merged;
        writeLocalCopy();
        notify();
    } catch (const ApiException &failure) {
        // Only this error leads to leaving the profile, and only if the same profile is still
        // active afterwards.
        profileGone = failure.error == QLatin1String("profile_required");
    } catch (...) {
        // The map on the device stays.
    }
    if (ticket.holds() && profileGone && m_profile && m_profile->id == profileId)
        co_await leaveProfile();
}

QCoro::Task<void> AppState::flushThenLoad()
{
    // Flushing first means the fetched map already holds this device's latest changes.
    const SessionTicket ticket = sessionTicket();
    co_await flush();
    if (ticket.holds())
        co_await loadData();
}

QCoro::Task<void> AppState::refreshData()
{
    // Past either bound the work goes on in the background; the caller plays on.
    try {
        // A failed or timed-out flush does not stop the load from being tried.
        co_await withTimeout(flush(), refreshBoundMs);
    } catch (...) {
    }
    try {
        co_await withTimeout(loadData(), refreshBoundMs);
    } catch (...) {
    }
}

// Accessors.

QJsonArray AppState::listAt(const QString &key) const
{
    // A missing or non-array value gives an empty array.
    return m_data.value(key).toArray();
}

QJsonObject AppState::positionEntry(const QString &key) const
{
    // A missing entry gives an empty object.
    return m_data.value(QStringLiteral("pp_pos_") + linePart()).toObject().value(positionKey(key)).toObject();
}

void AppState::savePosition(const QString &key, double position, double duration)
{
    // Times shorter than 20 s or without a positive duration are not saved and leave any older
    // entry as it was. Within the last 45 s a title counts as finished: with d 1200, t 1160 is
    // stored as finished, t 1150 as 1150.
    const qint64 t = qint64(std::trunc(position));
    const qint64 d = qint64(std::trunc(duration));
    if (d <= 0 || t < 20)
        return;
    const qint64 at = nowMs();
    const QJsonObject entry = t > d - 45 ? QJsonObject{{"t", 0}, {"d", d}, {"at", at}, {"x", 1}}
                                         : QJsonObject{{"t", t}, {"d", d}, {"at", at}};
    const QString mapKey = QStringLiteral("pp_pos_") + linePart();
    QJsonObject positions = m_data.value(mapKey).toObject();
    positions.insert(positionKey(key), entry);
    // Over the cap, entries are sorted newest first; entries without a stamp count as 0 and go
    // first, and the new entry, being newest, always stays.
    if (positions.size() > positionCap) {
        QList<QPair<qint64, QString>> byAge;
        for (auto it = positions.constBegin(); it != positions.constEnd(); ++it) {
            const QJsonValue stamp = it.value().toObject().value(QStringLiteral("at"));
            byAge.append({stamp.isDouble() ? stamp.toInteger() : 0, it.key()});
        }
        std::stable_sort(byAge.begin(), byAge.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype i = positionCap; i < byAge.size(); ++i)
            positions.remove(byAge.at(i).second);
    }
    set(mapKey, QJsonValue(positions));
}

// Whole seconds, only for an entry still in progress.
std::optional<qint64> AppState::position(const QString &key) const
{
    const QJsonObject entry = positionEntry(key);
    if (!inProgress(entry))
        return std::nullopt;
    return qint64(entry.value(QStringLiteral("t")).toDouble());
}

std::optional<double> AppState::progress(const QString &key) const
{
    const QJsonObject entry = positionEntry(key);
    const QJsonValue d = entry.value(QStringLiteral("d"));
    if (!inProgress(entry) || !d.isDouble() || d.toDouble() <= 0)
        return std::nullopt;
    // E.g. t 600 of d 2400 gives 0.25; the clamp covers stored times past the duration.
    return std::clamp(entry.value(QStringLiteral("t")).toDouble() / d.toDouble(), 0.0, 1.0);
}

std::optional<qint64> AppState::minutesLeft(const QString &key) const
{
    const QJsonObject entry = positionEntry(key);
    const QJsonValue d = entry.value(QStringLiteral("d"));
    if (!inProgress(entry) || !d.isDouble())
        return std::nullopt;
    // Rounded up, e.g. d 2400 and t 2300 leave 100 s, which is 2 minutes.
    return qint64(std::ceil((d.toDouble() - entry.value(QStringLiteral("t")).toDouble()) / 60.0));
}

bool AppState::seen(const QString &episodeId) const
{
    for (const QJsonValue &id : listAt(QStringLiteral("pp_seen_") + linePart()))
        if (json::text(id) == episodeId)
            return true;
    return false;
}

std::optional<QString> AppState::lastEpisode(const QString &seriesId) const
{
    // Kept per line and series.
    const QJsonObject entry = m_data.value(QStringLiteral("pp_last_%1_%2").arg(linePart(), seriesId)).toObject();
    if (!entry.contains(QStringLiteral("id")))
        return std::nullopt;
    return json::text(entry.value(QStringLiteral("id")));
}

void AppState::setLastEpisode(const QString &seriesId, const QString &episodeId)
{
    set(QStringLiteral("pp_last_%1_%2").arg(linePart(), seriesId), QJsonValue(QJsonObject{{"id", episodeId}}));
    // The episode moves to the end of the seen list, so the front holds the oldest ids that the
    // cap trims.
    const QString seenKey = QStringLiteral("pp_seen_") + linePart();
    QStringList ids;
    for (const QJsonValue &id : listAt(seenKey))
        if (const QString text = json::text(id); text != episodeId)
            ids.append(text);
    ids.append(episodeId);
    if (ids.size() > seenCap)
        ids = ids.mid(ids.size() - seenCap);
    set(seenKey, QJsonValue(QJsonArray::fromStringList(ids)));
}

void AppState::setOutro(const QString &seriesId, int seconds)
{
    // Stored per series, without the line in the key; out-of-range values are dropped silently.
    if (seconds >= outroMin && seconds <= outroMax)
        set(QStringLiteral("pp_outro_") + seriesId, QJsonValue(seconds));
}

std::optional<int> AppState::outroOf(const QString &seriesId) const
{
    const QJsonValue value = m_data.value(QStringLiteral("pp_outro_") + seriesId);
    // Numbers are truncated and numeric strings parsed; e.g. "90" gives 90, while 12.7 gives 12,
    // which is below the minimum and reads as absent.
    bool ok = value.isDouble();
    int seconds = int(std::trunc(value.toDouble()));
    if (value.isString())
        seconds = value.toString().toInt(&ok);
    if (!ok || seconds < outroMin || seconds > outroMax)
        return std::nullopt;
    return seconds;
}

QList<Item> AppState::favourites() const
{
    // Live, then movie, then series, each in stored order.
    QList<Item> all;
    for (Kind kind : {Kind::live, Kind::movie, Kind::series})
        all += itemsOf(kind, listAt(QStringLiteral("pp_fav_%1_%2").arg(linePart(), kindText(kind))));
    return all;
}

bool AppState::isFav(const Item &item) const
{
    const QString id = QString::number(item.id);
    for (const QJsonValue &entry : listAt(QStringLiteral("pp_fav_%1_%2").arg(linePart(), kindText(item.kind))))
        if (json::text(entry.toObject().value(QStringLiteral("id"))) == id)
            return true;
    return false;
}

bool AppState::toggleFav(const Item &item)
{
    const QString key = QStringLiteral("pp_fav_%1_%2").arg(linePart(), kindText(item.kind));
    // Adding appends at the end, removing drops every entry with the id; over the cap the oldest,
    // at the front, are removed. Returns whether the item is now a favourite.
    const bool adding = !isFav(item);
    QJsonArray list = adding ? listAt(key) : withoutId(listAt(key), QString::number(item.id));
    if (adding)
        list.append(item.toWeb());
    while (list.size() > favouriteCap)
        list.removeFirst();
    set(key, QJsonValue(list));
    notify();
    return adding;
}

void AppState::noteRecent(const QString &kind, const Item &item)
{
    // The caller's kind goes into the key; the item moves to the front without duplicates and the
    // list keeps its first 40.
    const QString key = QStringLiteral("pp_recent_%1_%2").arg(linePart(), kind);
    QJsonArray list = withoutId(listAt(key), QString::number(item.id));
    list.prepend(item.toWeb());
    set(key, QJsonValue(firstOf(list, recentCap)));
}

void AppState::reportWatched(QString kind, Item item)
{
    // Arguments are taken by value, so the coroutine holds its own copies after the caller
    // returns; the ticket is checked after the token is awaited.
    fireAndForget([](AppState *state, SessionTicket ticket, QString kind, Item item) -> QCoro::Task<void> {
        const QString token = (co_await state->userToken()).value_or(QString());
        if (ticket.holds())
            co_await state->service()->watched(token, kind, item.name, item.icon, item.id);
    }(this, sessionTicket(), kind, item));
}

// Live items go to the recent list but not the watch history.
void AppState::noteLive(const Item &item)
{
    noteRecent(QStringLiteral("live"), item);
    reportWatched(QStringLiteral("live"), item);
    notify();
}

void AppState::noteWatch(const Item &item)
{
    const QString kind = kindText(item.kind);
    noteRecent(kind, item);
    const QString key = QStringLiteral("pp_tvhist_") + linePart();
    const QString id = QString::number(item.id);
    QString category = item.category;
    QJsonArray history;
    for (const QJsonValue &value : listAt(key)) {
        const QJsonObject entry = value.toObject();
        // An older entry for the same kind and id is removed, and its category is reused when the
        // item has none.
        if (entry.value(QStringLiteral("k")).toString() == kind &&
            json::text(entry.value(QStringLiteral("id"))) == id) {
            if (category.isEmpty())
                category = json::text(entry.value(QStringLiteral("cid")));
            continue;
        }
        history.append(value);
    }
    history.prepend(QJsonObject{{"k", kind}, {"id", item.id}, {"cid", category}, {"at", nowMs()}});
    set(key, QJsonValue(firstOf(history, historyCap)));
    // The reported kind says "movie", unlike the "vod" used in keys.
    const QString reported = item.kind == Kind::series ? QStringLiteral("series")
                             : item.kind == Kind::live ? QStringLiteral("live")
                                                       : QStringLiteral("movie");
    reportWatched(reported, item);
}

QList<Item> AppState::recentLive() const
{
    // Matches the key noteLive writes.
    return itemsOf(Kind::live, listAt(QStringLiteral("pp_recent_%1_live").arg(linePart())));
}

QSet<QString> AppState::hiddenCats(Kind kind) const
{
    QSet<QString> hidden;
    for (const QJsonValue &id : listAt(QStringLiteral("pp_cat_%1_hide_%2").arg(linePart(), kindText(kind))))
        hidden.insert(json::text(id));
    return hidden;
}

QCoro::Task<QList<Category>> AppState::visibleCats(Kind kind)
{
    // The catalog pointer is copied so it stays alive across the await; if the state is gone
    // afterwards nothing is hidden.
    const std::shared_ptr<Catalog> source = m_catalog;
    if (!source)
        co_return {};
    QPointer<AppState> self(this);
    const QList<Category> all = co_await source->categories(kind);
    const QSet<QString> hidden = self ? hiddenCats(kind) : QSet<QString>();
    QList<Category> visible;
    for (const Category &category : all)
        if (!hidden.contains(category.id))
            visible.append(category);
    co_return visible;
}

void AppState::setCatHidden(Kind kind, const QString &categoryId, bool hidden)
{
    const QString key = QStringLiteral("pp_cat_%1_hide_%2").arg(linePart(), kindText(kind));
    QStringList ids;
    // The list is rebuilt without this id and without duplicates; an empty result removes the key,
    // which is sent as null.
    for (const QJsonValue &id : listAt(key))
        if (const QString text = json::text(id); text != categoryId && !ids.contains(text))
            ids.append(text);
    if (hidden)
        ids.append(categoryId);
    if (ids.isEmpty())
        set(key, std::nullopt);
    else
        set(key, QJsonValue(QJsonArray::fromStringList(ids)));
    notify();
}

int AppState::goTab(int index)
{
    // The request is stored before the signal so handlers can read it.
    m_tabRequest = index;
    emit tabRequested();
    return index;
}

} // namespace zelto
