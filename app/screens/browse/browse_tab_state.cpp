/*
 * Runs the browse tab, either on home with both kinds or for one kind. load() lists each kind's
 * visible categories, interleaves them into rows, loads the first rows for the banner's local
 * picks, then fills the head strips and hands the rows to the model; the other rows load when
 * fillRow asks. Each load bumps a generation, and an awaited result is dropped once the generation
 * has moved on or the object is gone. Changes to the state, the language or the settings rebuild
 * the strips and banner and may ask for the channel strip once per load.
 */
#include "screens/browse/browse_tab_state.h"

#include "screens/browse/banner_entries.h"
#include "screens/browse/browse_pages.h"
#include "screens/detail/open_detail.h"
#include "settings/settings.h"
#include "settings/translations.h"
#include "support/async.h"

#include <algorithm>

namespace zelto {

BrowseTabState::BrowseTabState(QObject *parent) : AppStateReader(parent)
{
    m_rows.setHome(true);
    // Progress is looked up by the title's key at each poster fill, so it follows the current
    // state.
    m_rows.setProgressOf([this](const Item &item) { return progressOf(item.key()); });
    connect(L::instance(), &L::langChanged, this, &BrowseTabState::stateChanged);
    // The channel strip follows its switch on the settings screen.
    connect(Settings::instance(), &Settings::changedChanged, this, &BrowseTabState::stateChanged);
}

BrowseTabState::~BrowseTabState() = default;

void BrowseTabState::setKindIndex(int kind)
{
    // Any index other than movie or series means home, which holds both kinds.
    const std::optional<Kind> wanted =
        kind == int(Kind::movie) || kind == int(Kind::series) ? std::optional(Kind(kind)) : std::nullopt;
    if (wanted == m_kind)
        return;
    m_kind = wanted;
    m_rows.setHome(home());
    emit kindChanged();
}

QString BrowseTabState::picksHeading() const
{
    const QString name = state() && state()->profile() ? state()->profile()->name : QString();
    return L::t(QStringLiteral("for_you"), {{QStringLiteral("n"), name}});
}

bool BrowseTabState::channelsShown() const
{
    const AppState *app = state();
    // The strip needs home, a profile that is not a kids profile, some top entries in the state's
    // extra data and the settings switch turned on.
    return home() && app && app->profile() && !app->profile()->kids && !app->extra().top.isEmpty() &&
           Settings::channelsRow();
}

bool BrowseTabState::hasProfile() const
{
    return state() && state()->hasProfile();
}

QString BrowseTabState::avatar() const
{
    return state() && state()->profile() ? state()->profile()->avatar : QString();
}

void BrowseTabState::start(QQuickItem *view)
{
    m_view = view;
    reload();
}

void BrowseTabState::reload()
{
    fireAndForget(load());
}

void BrowseTabState::refresh()
{
    fireAndForget(refreshTask());
}

QList<Kind> BrowseTabState::kinds() const
{
    return m_kind ? QList<Kind>{*m_kind} : QList<Kind>{Kind::movie, Kind::series};
}

QList<BrowseRowsModel::Row> BrowseTabState::rowsOf(const QList<QList<Category>> &categories, const QList<Kind> &kinds)
{
    // Home takes one category of each kind in turn: movie 1, series 1, movie 2, ...
    qsizetype longest = 0;
    for (const QList<Category> &list : categories)
        longest = std::max(longest, list.size());
    QList<BrowseRowsModel::Row> rows;
    for (qsizetype i = 0; i < longest; ++i)
        for (qsizetype k = 0; k < kinds.size(); ++k)
            if (i < categories.at(k).size())
                rows.append({kinds.at(k), categories.at(k).at(i)});
    return rows;
}

QCoro::Task<QList<Item>> BrowseTabState::itemsOf(BrowseRowsModel::Row row)
{
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    if (!source)
        co_return {};
    try {
        co_return co_await source->items(row.kind, row.category.id);
    } catch (...) {
        // A row that cannot be listed stays empty and hidden.
    }
    co_return {};
}

QCoro::Task<void> BrowseTabState::load()
{
    // Without the state (a shell shown on its own) the tab waits in its loading view.
    if (!state())
        co_return;
    // Any later load, refresh or edit bumps this, which turns this load and its row fills stale.
    const quint64 generation = ++m_generation;
    QPointer<BrowseTabState> self(this);
    const QPointer<AppState> app(state());
    // self is checked first, so m_generation is read only while the object still exists.
    const auto stale = [&] { return !self || !app || generation != m_generation; };
    m_loading = true;
    m_failed = false;
    m_empty = false;
    // Clearing these lets the channel strip be asked again once this load has finished.
    m_channelsAsked = false;
    m_channelsPending = false;
    emit changed();
    try {
        const QList<Kind> order = kinds();
        QList<QList<Category>> categories;
        for (const Kind kind : order) {
            QList<Category> visible;
            try {
                visible = co_await app->visibleCats(kind);
            } catch (...) {
                // A kind whose categories cannot be listed has none.
            }
            if (stale())
                co_return;
            categories.append(visible);
        }
        const QList<BrowseRowsModel::Row> rows = rowsOf(categories, order);
        // On home, having no rows at all sends the app to tab 1.
        if (rows.isEmpty()) {
            m_loading = false;
            m_empty = true;
            emit changed();
            if (home())
                app->goTab(1);
            co_return;
        }
        // The banner's own picks come from the first row of each kind, loaded one after the other.
        QList<QList<Item>> loadedFirst;
        QList<Item> local;
        // These rows are the first order.size() interleaved rows: usually one first category per
        // kind, but with movies [A, B] and no series both are movies.
        for (qsizetype i = 0; i < std::min(order.size(), rows.size()); ++i) {
            const QList<Item> items = co_await itemsOf(rows.at(i));
            if (stale())
                co_return;
            loadedFirst.append(items);
            local.append(localBannerEntries(items, rows.at(i).kind, home() ? homeBannerPicks : tabBannerPicks));
        }
        // Picks load alongside the rest and are kept only while this generation holds.
        if (home())
            fireAndForget(loadPicks(generation));
        // The head (banner and strips) takes its height before the rows come below it, so
        // that only the rows in view are built.
        m_localBanner = local;
        m_loading = false;
        refreshStrips();
        askChannels();
        emit changed();
        m_rows.setRows(rows, loadedFirst);
    } catch (...) {
        // A failure from a load already replaced leaves the newer load's flags as they are.
        if (stale())
            co_return;
        m_loading = false;
        m_failed = true;
        emit changed();
    }
}

QCoro::Task<void> BrowseTabState::loadPicks(quint64 generation)
{
    AppState *app = state();
    if (!app)
        co_return;
    QPointer<BrowseTabState> self(this);
    const QList<Item> picks = co_await app->forYou();
    if (!self || generation != m_generation)
        co_return;
    m_pickItems = picks;
    refreshStrips();
}

void BrowseTabState::askChannels()
{
    // The strip may only come with the featured content, after the tab has loaded.
    if (m_channelsAsked || m_loading || !channelsShown())
        return;
    // Marked before the load runs, so repeated state changes start one channel load per tab load.
    m_channelsAsked = true;
    fireAndForget(loadChannels(m_generation));
}

QCoro::Task<void> BrowseTabState::loadChannels(quint64 generation)
{
    QPointer<BrowseTabState> self(this);
    m_channelsPending = true;
    emit changed();
    QList<Item> channels;
    try {
        channels = co_await state()->topChannels();
    } catch (...) {
        // Channels that cannot be picked leave the strip out.
    }
    if (!self || generation != m_generation)
        co_return;
    // A failed channel listing sets an empty list here.
    m_channels.setChannels(channels);
    m_channelsPending = false;
    emit changed();
}

QCoro::Task<void> BrowseTabState::refreshTask()
{
    QPointer<BrowseTabState> self(this);
    m_refreshing = true;
    emit changed();
    if (const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr)
        source->forceFresh();
    // The load's generation bump drops any fill or load still running from before.
    co_await load();
    if (!self)
        co_return;
    // The flag clears only after the awaited load returns.
    m_refreshing = false;
    emit changed();
}

void BrowseTabState::fillRow(int row)
{
    if (row >= 0 && row < m_rows.count())
        fireAndForget(fill(row, m_generation));
}

QCoro::Task<void> BrowseTabState::fill(int row, quint64 generation)
{
    // The generation was taken when fillRow was called, so a row asked before a reload is dropped
    // even if startLoad succeeds.
    if (!m_rows.startLoad(row))
        co_return;
    QPointer<BrowseTabState> self(this);
    const QList<Item> items = co_await itemsOf(m_rows.rowAt(row));
    if (self && generation == m_generation)
        m_rows.setItems(row, items);
}

void BrowseTabState::stateChanged()
{
    m_channels.follow(state());
    refreshStrips();
    askChannels();
    emit changed();
}

std::optional<double> BrowseTabState::progressOf(const QString &positionKey) const
{
    return state() ? state()->progress(positionKey) : std::nullopt;
}

void BrowseTabState::refreshStrips()
{
    const AppState *app = state();
    if (!app)
        return;
    QList<ItemListModel::Row> continuing;
    // Continue watching is filled only on home; on a kind tab it is set empty.
    if (home()) {
        for (const ContinueEntry &entry : app->continueWatching()) {
            ItemListModel::Row row{entry.item, entry.episodeId, std::nullopt, std::nullopt, {}, {}};
            row.progress = app->progress(row.positionKey());
            row.minutesLeft = app->minutesLeft(row.positionKey());
            // A badge appears only when minutes left are known: 12 gives the min_left text with n
            // set to 12.
            if (row.minutesLeft)
                row.badge =
                    L::t(QStringLiteral("min_left"), {{QStringLiteral("n"), QString::number(*row.minutesLeft)}});
            continuing.append(row);
        }
    }
    m_continue.setRows(continuing);

    QList<ItemListModel::Row> picks;
    for (const Item &item : std::as_const(m_pickItems))
        picks.append({item, std::nullopt, app->progress(item.key()), std::nullopt, {}, {}});
    m_picks.setRows(picks);

    QList<Item> favourites;
    for (const Item &item : app->favourites())
        if (m_kind ? item.kind == *m_kind : item.kind != Kind::live)
            favourites.append(item);
    m_myList.setItems(favourites);

    // The rows and banner refresh last, so one strip pass also updates every row's progress.
    m_rows.refreshProgress();
    refreshBanner();
}

void BrowseTabState::refreshBanner()
{
    // Without a state there are no featured titles, so the local picks are shown.
    const QList<Item> entries =
        bannerEntries(state() ? state()->heroFromServer() : QList<Item>(), m_kind, m_localBanner);
    m_banner.setItems(entries);
    m_bannerIdentity = zelto::bannerIdentity(entries);
}

void BrowseTabState::open(const Item &item, std::optional<QString> episodeId)
{
    fireAndForget(openDetail(m_view, item, std::move(episodeId)));
}

void BrowseTabState::openRowTitle(int row, int index)
{
    // Only titles already loaded into the row can be opened; any other index does nothing.
    if (row >= 0 && row < m_rows.count() && index >= 0 && index < m_rows.itemsAt(row).size())
        open(m_rows.itemsAt(row).at(index));
}

void BrowseTabState::openContinue(int index)
{
    if (index >= 0 && index < m_continue.count())
        open(m_continue.rowAt(index).item, m_continue.rowAt(index).episodeId);
}

void BrowseTabState::openPick(int index)
{
    if (index >= 0 && index < m_picks.count())
        open(m_picks.rowAt(index).item);
}

void BrowseTabState::openFavourite(int index)
{
    if (index >= 0 && index < m_myList.count())
        open(m_myList.rowAt(index).item);
}

void BrowseTabState::openCategory(int row)
{
    if (row >= 0 && row < m_rows.count())
        fireAndForget(openCategoryGrid(m_view, m_rows.rowAt(row).kind, m_rows.rowAt(row).category));
}

void BrowseTabState::openSearch()
{
    fireAndForget(zelto::openSearch(m_view));
}

void BrowseTabState::openSettings()
{
    fireAndForget(zelto::openSettings(m_view));
}

void BrowseTabState::editCategories()
{
    // Editing categories needs a kind tab; on home it does nothing.
    if (m_kind)
        fireAndForget(editTask());
}

QCoro::Task<void> BrowseTabState::editTask()
{
    QPointer<BrowseTabState> self(this);
    co_await openCategoryEditor(m_view, *m_kind);
    // After the editor closes, the tab reloads its rows unless it was destroyed in the meantime.
    if (self)
        co_await load();
}

void BrowseTabState::goTab(int index)
{
    if (AppState *app = state())
        app->goTab(index);
}

void BrowseTabState::leaveProfile()
{
    if (AppState *app = state())
        fireAndForget(app->leaveProfile());
}

} // namespace zelto
