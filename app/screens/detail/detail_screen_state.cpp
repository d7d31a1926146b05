/*
 * Backs the detail screen of one movie or series: it loads the title's details from the content
 * source, picks a season, builds the episode rows and derives the screen's labels from the details
 * and the app state. start, given the page, begins the first load and a data refresh after the
 * window's next animated frame. Every play path goes through fresh, which refreshes app data at
 * most once per interval, then records the watch and opens the player gate on the page.
 * flatEpisodes lays all seasons' episodes in one order, which picks the episode to play and each
 * player record's next episode.
 */
#include "screens/detail/detail_screen_state.h"

#include "screens/detail/detail_texts.h"
#include "screens/player/player_gate.h"
#include "settings/translations.h"
#include "sources/catalog.h"
#include "sources/catalog_names.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/root/app_scope.h"
#include "ui/widgets/notices.h"
#include "ui/widgets/web_pages.h"

#include <QQuickWindow>

namespace zelto {

namespace {

const QString separator = QStringLiteral(" · ");

// Season "2" gives "2. " followed by the translation of "season".
QString seasonLabel(const QString &season)
{
    return season + QStringLiteral(". ") + L::t(QStringLiteral("season"));
}

QString episodeLabel(int number)
{
    return QString::number(number) + QStringLiteral(". ") + L::t(QStringLiteral("episode"));
}

} // namespace

DetailScreenState::DetailScreenState(Item item, std::optional<QString> episodeId, QObject *parent)
    : AppStateReader(parent), m_item(std::move(item)), m_episodeId(std::move(episodeId))
{
    connect(L::instance(), &L::langChanged, this, &DetailScreenState::changed);
    setAppState(AppScope::read());
}

DetailScreenState::~DetailScreenState() = default;

QString DetailScreenState::kindLabel() const
{
    // Anything that is not a movie is labelled a show; capitals follow the current language.
    return upperIn(L::t(movie() ? QStringLiteral("film") : QStringLiteral("show")), L::lang());
}

QString DetailScreenState::title() const
{
    return upper(cleanName(m_item.name));
}

QString DetailScreenState::ratingText() const
{
    return zelto::ratingText(m_item.rating).value_or(QString());
}

QStringList DetailScreenState::facts() const
{
    QStringList facts;
    // The details' year wins; before details arrive, or when they have none, the year is read from
    // the item's name.
    const QString year =
        m_details && !m_details->year.isEmpty() ? m_details->year : yearOf(m_item.name).value_or(QString());
    if (!year.isEmpty())
        facts.append(year);
    if (m_details && !m_details->genre.isEmpty())
        facts.append(m_details->genre);
    if (m_details && !m_details->duration.isEmpty())
        facts.append(m_details->duration);
    return facts;
}

QString DetailScreenState::backdrop() const
{
    return m_details && !m_details->backdrop.isEmpty() ? m_details->backdrop : m_item.icon;
}

std::optional<QString> DetailScreenState::currentEpisodeId() const
{
    if (movie())
        return std::nullopt;
    // An episode given when the screen was opened wins over the last one watched, which the state
    // keeps under the series id as text.
    if (m_episodeId)
        return m_episodeId;
    return state() ? state()->lastEpisode(QString::number(m_item.id)) : std::nullopt;
}

std::optional<QString> DetailScreenState::resumeKey() const
{
    // Movies resume under the item's own key, episodes under "ep:" plus the episode id; a series
    // without a current episode has no key, hence no position and no progress.
    if (movie())
        return m_item.key();
    const std::optional<QString> episode = currentEpisodeId();
    return episode ? std::optional(QStringLiteral("ep:") + *episode) : std::nullopt;
}

std::optional<qint64> DetailScreenState::position() const
{
    const std::optional<QString> key = resumeKey();
    return key && state() ? state()->position(*key) : std::nullopt;
}

std::optional<Episode> DetailScreenState::currentEpisode() const
{
    const std::optional<QString> id = currentEpisodeId();
    if (!m_details || !id)
        return std::nullopt;
    std::optional<Episode> found;
    // All seasons are scanned without stopping, so with a repeated id the last match wins.
    for (const Entry &entry : flatEpisodes())
        if (entry.episode.id == *id)
            found = entry.episode;
    return found;
}

QString DetailScreenState::playLabel() const
{
    const std::optional<qint64> at = position();
    // Resume is offered whenever there is a saved position or a known current episode, even one
    // without a position yet; episode 3 with a position gives the resume text, "3. episode" and
    // the clock text, joined by " · ".
    QStringList parts{L::t(at || currentEpisodeId() ? QStringLiteral("resume") : QStringLiteral("watch"))};
    if (const std::optional<Episode> episode = currentEpisode())
        parts.append(episodeLabel(episode->num));
    if (at)
        parts.append(clockText(*at));
    return parts.join(separator);
}

double DetailScreenState::progress() const
{
    const std::optional<QString> key = resumeKey();
    // -1 stands for no progress at all, apart from a real progress of 0.
    return key && state() ? state()->progress(*key).value_or(-1.0) : -1.0;
}

QString DetailScreenState::minutesLeftText() const
{
    const std::optional<QString> key = resumeKey();
    // No key or no state reads as 0 minutes left.
    const qint64 minutes = key && state() ? state()->minutesLeft(*key).value_or(0) : 0;
    return L::t(QStringLiteral("min_left"), {{QStringLiteral("n"), QString::number(minutes)}});
}

bool DetailScreenState::favourite() const
{
    return state() && state()->isFav(m_item);
}

// Only an id that makes a watch page, so that the button never does nothing.
bool DetailScreenState::hasTrailer() const
{
    return m_details && trailerAddress(m_details->trailer).has_value();
}

QString DetailScreenState::plot() const
{
    return m_details && !m_details->plot.isEmpty() ? m_details->plot : m_item.plot;
}

QString DetailScreenState::credits() const
{
    if (!m_details)
        return {};
    QStringList parts;
    if (!m_details->director.isEmpty())
        parts.append(L::t(QStringLiteral("director")) + QStringLiteral(": ") + m_details->director);
    if (!m_details->cast.isEmpty())
        parts.append(L::t(QStringLiteral("cast")) + QStringLiteral(": ") + m_details->cast);
    return parts.join(QStringLiteral("  ·  "));
}

QStringList DetailScreenState::seasonLabels() const
{
    QStringList labels;
    if (m_details)
        for (const QString &season : m_details->seasons())
            labels.append(seasonLabel(season));
    return labels;
}

int DetailScreenState::seasonIndex() const
{
    // -1 when there are no details or no chosen season.
    return m_details && m_season ? int(m_details->seasons().indexOf(*m_season)) : -1;
}

void DetailScreenState::start(QQuickItem *page)
{
    m_page = page;
    fireAndForget(load());
    QQuickWindow *window = page ? page->window() : nullptr;
    if (!window)
        return;
    // The connection handle is shared with its own slot, so the slot can disconnect itself and the
    // refresh runs on the first afterAnimating only.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(window, &QQuickWindow::afterAnimating, this, [this, once] {
        disconnect(*once);
        if (AppState *app = state())
            fireAndForget(app->refreshData());
    });
    // Asks for a frame, so afterAnimating comes even when nothing else redraws.
    window->update();
}

void DetailScreenState::retry()
{
    fireAndForget(load());
}

QCoro::Task<void> DetailScreenState::load()
{
    QPointer<DetailScreenState> self(this);
    // Clearing the failure first lets a retry leave the error state while it loads.
    m_failed = false;
    emit changed();
    try {
        const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
        // A missing source takes the same catch as a failed request, so the screen reads as
        // failed.
        if (!source)
            throw CatalogError(QStringLiteral("no content source"));
        const Details details = co_await source->details(m_item);
        // The screen may have been closed during the request.
        if (!self)
            co_return;
        const QStringList seasons = details.seasons();
        // The first season is the default; it gives way to the season holding the current episode,
        // so a series opens where it was left. If the id occurs in several seasons, the last one
        // wins.
        std::optional<QString> season = seasons.isEmpty() ? std::nullopt : std::optional(seasons.first());
        if (const std::optional<QString> start = currentEpisodeId())
            for (const QString &key : seasons)
                for (const Episode &episode : details.episodes.value(key))
                    if (episode.id == *start)
                        season = key;
        // Details and season are set together before the rows are rebuilt, since refreshEpisodes
        // reads both.
        m_details = details;
        m_season = season;
        refreshEpisodes();
        emit changed();
    } catch (...) {
        if (!self)
            co_return;
        m_failed = true;
        emit changed();
    }
}

void DetailScreenState::chooseSeason(int index)
{
    if (!m_details)
        return;
    const QStringList seasons = m_details->seasons();
    // An index out of range, or the season already shown, changes nothing and emits nothing.
    if (index < 0 || index >= seasons.size() || seasons.at(index) == m_season)
        return;
    m_season = seasons.at(index);
    refreshEpisodes();
    emit changed();
}

void DetailScreenState::stateChanged()
{
    // Seen marks and progress in the rows come from the app state, so the rows are rebuilt on
    // every state change.
    refreshEpisodes();
    emit changed();
}

void DetailScreenState::refreshEpisodes()
{
    QList<EpisodeListModel::Row> rows;
    if (m_details && m_season) {
        const AppState *app = state();
        for (const Episode &episode : m_details->episodes.value(*m_season)) {
            const bool seen = app && app->seen(episode.id);
            // Progress is read under the same "ep:" key that the player records positions with.
            rows.append({episode, seen, app ? app->progress(QStringLiteral("ep:") + episode.id) : std::nullopt});
        }
    }
    m_episodes.setRows(rows);
}

void DetailScreenState::toggleFavourite()
{
    AppState *app = state();
    if (!app)
        return;
    // toggleFav's answer, whether the item is now in the list, picks the notice.
    const bool added = app->toggleFav(m_item);
    notice(added ? QStringLiteral("added_list") : QStringLiteral("removed_list"), noticeMs);
}

void DetailScreenState::openTrailer() const
{
    if (!m_details)
        return;
    if (const std::optional<QUrl> address = trailerAddress(m_details->trailer))
        WebPages::openOutside(*address);
}

void DetailScreenState::play()
{
    fireAndForget(playTask());
}

void DetailScreenState::playEpisodeAt(int row)
{
    if (row >= 0 && row < m_episodes.count())
        fireAndForget(playEpisode(m_episodes.rowAt(row).episode));
}

QCoro::Task<bool> DetailScreenState::fresh()
{
    AppState *app = state();
    const qint64 now = monotonicMs();
    // A refresh under way, no state, or less than freshEveryMs since the last one started all
    // count as fresh. m_lastFresh is set before the await, so a failed refresh also waits out the
    // interval.
    if (m_refreshing || !app || (m_lastFresh && now - *m_lastFresh < freshEveryMs))
        co_return true;
    QPointer<DetailScreenState> self(this);
    m_lastFresh = now;
    m_refreshing = true;
    emit changed();
    bool refreshed = true;
    try {
        co_await app->refreshData();
    } catch (...) {
        refreshed = false;
    }
    // A screen closed during the refresh returns false, so the caller does not play.
    if (!self)
        co_return false;
    m_refreshing = false;
    emit changed();
    co_return refreshed;
}

QCoro::Task<void> DetailScreenState::playTask()
{
    QPointer<DetailScreenState> self(this);
    // playMovie and playEpisode call fresh again; that call returns true at once while
    // freshEveryMs has not passed since this one.
    const bool refreshed = co_await fresh();
    if (!self || !refreshed)
        co_return;
    if (movie()) {
        co_await playMovie();
        co_return;
    }
    const QList<Entry> entries = flatEpisodes();
    if (entries.isEmpty())
        co_return;
    const std::optional<QString> wanted = currentEpisodeId();
    const auto found = std::find_if(entries.cbegin(), entries.cend(),
                                    [&](const Entry &entry) { return wanted && entry.episode.id == *wanted; });
    // With no current episode, or one missing from the details, the first episode of the first
    // season plays.
    co_await playEpisode(found != entries.cend() ? found->episode : entries.first().episode);
}

QCoro::Task<void> DetailScreenState::playMovie()
{
    QPointer<DetailScreenState> self(this);
    const bool refreshed = co_await fresh();
    if (!self || !refreshed || !state())
        co_return;
    // The watch is recorded before the player gate is awaited.
    state()->noteWatch(m_item);
    co_await openPlayer(movieRecord());
}

QCoro::Task<void> DetailScreenState::playEpisode(Episode episode)
{
    QPointer<DetailScreenState> self(this);
    const bool refreshed = co_await fresh();
    if (!self || !refreshed || !state())
        co_return;
    // Stored under the series id, where currentEpisodeId reads it back next time.
    state()->setLastEpisode(QString::number(m_item.id), episode.id);
    state()->noteWatch(m_item);
    co_await openPlayer(episodeRecord(episode));
}

QCoro::Task<void> DetailScreenState::openPlayer(PlayerScreen record)
{
    QPointer<DetailScreenState> self(this);
    // Named, not a temporary of the awaiting expression: the gate keeps it past a suspension.
    PlayerGate::Builder builder = [record] { return record; };
    try {
        co_await PlayerGate::open(m_page, std::move(builder));
    } catch (...) {
        // A failure to open is reported only while the screen still exists to show it.
        if (self)
            notice(QStringLiteral("loading_error"), errorNoticeMs);
    }
}

PlayerScreen DetailScreenState::movieRecord() const
{
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    PlayerScreen record;
    record.title = cleanName(m_item.name);
    record.url = source ? source->movieUrl(m_item.id, m_item.ext) : QString();
    record.posKey = m_item.key();
    record.item = m_item;
    record.start = state() ? state()->position(m_item.key()) : std::nullopt;
    // The stored position is multiplied by 1000 for the player's start.
    if (record.start)
        *record.start *= 1000;
    return record;
}

PlayerScreen DetailScreenState::episodeRecord(const Episode &episode)
{
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    const QList<Entry> entries = flatEpisodes();
    const auto at = std::find_if(entries.cbegin(), entries.cend(),
                                 [&](const Entry &entry) { return entry.episode.id == episode.id; });
    const QString season = at != entries.cend() ? at->season : QString();
    const QString positionKey = QStringLiteral("ep:") + episode.id;
    PlayerScreen record;
    // Season "2", episode 5 gives the cleaned name, " · ", then "2x05".
    record.title = cleanName(m_item.name) + separator + season + u'x' +
                   QStringLiteral("%1").arg(episode.num, 2, 10, QLatin1Char('0'));
    record.url = source ? source->episodeUrl(episode.id, episode.ext) : QString();
    record.posKey = positionKey;
    record.episodeId = episode.id;
    record.item = m_item;
    record.start = state() ? state()->position(positionKey) : std::nullopt;
    if (record.start)
        *record.start *= 1000;
    // The flat order crosses seasons, so the last episode of one season is followed by the first
    // of the next; the final episode gets no next.
    if (at != entries.cend() && std::next(at) != entries.cend()) {
        const Entry next = *std::next(at);
        record.nextLabel = seasonLabel(next.season) + separator + episodeLabel(next.episode.num);
        // The callback may run after the screen is gone, so it holds a QPointer and checks it.
        record.onNext = [self = QPointer<DetailScreenState>(this), next] {
            if (self)
                fireAndForget(self->playEpisode(next.episode));
        };
    }
    return record;
}

QList<DetailScreenState::Entry> DetailScreenState::flatEpisodes() const
{
    QList<Entry> entries;
    // Seasons in the order seasons() gives, episodes in their stored order within each.
    if (m_details)
        for (const QString &season : m_details->seasons())
            for (const Episode &episode : m_details->episodes.value(season))
                entries.append({season, episode});
    return entries;
}

void DetailScreenState::notice(const QString &key, int durationMs) const
{
    // Without a page, or without a notice host for it, nothing is shown.
    if (Notices *notices = m_page ? Notices::of(m_page) : nullptr)
        notices->show(L::t(key), durationMs);
}

} // namespace zelto
