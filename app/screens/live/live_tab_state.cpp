/*
 * Drives the live tab: the category rows, the popular, recent and favourite channel rows and the
 * banner. Lists load when the QML component completes, on refresh and after the category editor
 * closes; each load takes a new generation and drops its results once a newer one has begun.
 * Recent and favourite rows are rebuilt from the state on every change, while popular channels are
 * only fetched by a load. List pages open through the navigator with a LiveListState kept alive
 * until the page's open finishes.
 */
#include "screens/live/live_tab_state.h"

#include "screens/category_editor/category_editor_state.h"
#include "screens/channels/channel_list_model.h"
#include "screens/live/live_hero_state.h"
#include "screens/live/live_rows_model.h"
#include "settings/translations.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QQmlEngine>
#include <memory>

namespace zelto {

namespace {

const QUrl listPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/live/LiveListScreen.qml"));

} // namespace

LiveTabState::LiveTabState(QObject *parent)
    : AppStateReader(parent), m_rows(new LiveRowsModel(this)), m_top(new ChannelListModel(this)),
      m_recent(new ChannelListModel(this)), m_favourites(new ChannelListModel(this)), m_hero(new LiveHeroState(this))
{}

LiveTabState::~LiveTabState() = default;

void LiveTabState::componentComplete()
{
    load();
}

void LiveTabState::stateChanged()
{
    AppState *app = state();
    // Every model is pointed at the current state, which may be none.
    for (ChannelListModel *row : {m_top, m_recent, m_favourites})
        row->follow(app);
    m_rows->follow(app);
    const QList<Item> recent = app ? app->recentLive() : QList<Item>();
    m_recent->setChannels(recent.first(std::min<qsizetype>(recent.size(), recentCap)));
    m_favourites->setChannels(liveFavourites());
    // The banner is fed the popular channels already held; new ones arrive only through loadLists.
    m_hero->setTop(m_top->channels(), app);
}

QList<Item> LiveTabState::liveFavourites() const
{
    QList<Item> live;
    if (const AppState *app = state())
        for (const Item &item : app->favourites())
            if (item.kind == Kind::live)
                live.append(item);
    return live;
}

bool LiveTabState::empty() const
{
    // Empty only after the categories have arrived, so the tab does not look empty before its
    // first load.
    return m_loaded && m_rows->count() == 0;
}

void LiveTabState::load()
{
    // Raised before the call, so this load is the newest and any earlier one drops its results.
    fireAndForget(loadLists(++m_generation));
}

QCoro::Task<void> LiveTabState::loadLists(quint64 generation)
{
    const QPointer<LiveTabState> self(this);
    // Checked after each await: this object must still exist and no newer load may have begun.
    const auto newest = [&] { return self && generation == m_generation; };
    m_error = false;
    emit changed();
    try {
        // Without a state the load ends with m_loaded still false and no error.
        if (!state())
            co_return;
        const QList<Category> categories = co_await state()->visibleCats(Kind::live);
        if (!newest() || !state())
            co_return;
        // The rows are shown before the popular channels are asked for, so a slow popular list
        // does not hold them back.
        m_loaded = true;
        m_rows->setCategories(categories);
        emit changed();
        const QList<Item> top = co_await state()->topChannels();
        if (!newest())
            co_return;
        m_top->setChannels(top);
        m_hero->setTop(top, state());
    } catch (...) {
        // A failure of a load that is no longer the newest is ignored.
        if (newest()) {
            m_error = true;
            emit changed();
        }
    }
}

void LiveTabState::refresh()
{
    // Only one refresh at a time: calls made while one runs are dropped.
    if (!m_refreshing)
        fireAndForget(refreshLists());
}

QCoro::Task<void> LiveTabState::refreshLists()
{
    const QPointer<LiveTabState> self(this);
    m_refreshing = true;
    emit changed();
    if (AppState *app = state()) {
        if (const std::shared_ptr<Catalog> source = app->catalog())
            source->forceFresh();
        try {
            // A failure here still lets the lists load.
            co_await app->loadExtra();
        } catch (...) {
            // The lists load with the featured content there is.
        }
    }
    if (!self)
        co_return;
    // A new generation, so a load still running from before drops its results.
    co_await loadLists(++m_generation);
    if (!self)
        co_return;
    // Cleared only if this object survives; loadLists catches its own errors, so this is reached
    // whenever it does.
    m_refreshing = false;
    emit changed();
}

void LiveTabState::openAll()
{
    // With neither a category nor items, the list shows every live channel.
    fireAndForget(openList({L::t(QStringLiteral("all_channels")), std::nullopt, std::nullopt}));
}

void LiveTabState::openFavourites()
{
    fireAndForget(openList({L::t(QStringLiteral("fav_channels")), std::nullopt, liveFavourites()}));
}

void LiveTabState::openTop()
{
    fireAndForget(openList({L::t(QStringLiteral("popular_channels")), std::nullopt, m_top->channels()}));
}

void LiveTabState::openCategory(int row)
{
    if (row < 0 || row >= m_rows->count())
        return;
    const Category category = m_rows->categoryAt(row);
    fireAndForget(openList({category.title, category, std::nullopt}));
}

QCoro::Task<void> LiveTabState::openList(LiveListState::Source source)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // The list state lives for this coroutine; C++ ownership stops the QML engine from deleting
    // it, and it is destroyed once the awaited open finishes.
    const auto list = std::make_unique<LiveListState>(std::move(source), state());
    QQmlEngine::setObjectOwnership(list.get(), QQmlEngine::CppOwnership);
    const QVariantMap properties{{QStringLiteral("list"), QVariant::fromValue(list.get())}};
    co_await navigator->open(listPage, properties);
}

void LiveTabState::editCategories()
{
    fireAndForget(openEditor());
}

// The tab loads again once the editor has closed, without the categories hidden there.
QCoro::Task<void> LiveTabState::openEditor()
{
    const QPointer<LiveTabState> self(this);
    co_await CategoryEditorState::open(this, Kind::live);
    // The reload happens only if the tab still exists when the editor closes.
    if (self)
        load();
}

} // namespace zelto
