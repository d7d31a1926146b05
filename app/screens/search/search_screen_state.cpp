/*
 * Drives the search screen. Once QML completes the component, buildIndex loads movies, series and
 * live channels one after another, filters and folds each on a worker and appends it to the index;
 * indexing stays true until that loop ends. Each key restarts a single-shot timer whose timeout
 * applies the trimmed text, shows local matches and asks the service's title search. The service's
 * answers only fill the list while indexing and while nothing local matches. A sequence number
 * drops answers to superseded queries, and QPointer checks after each await end a coroutine whose
 * screen is gone.
 */
#include "screens/search/search_screen_state.h"

#include "screens/detail/open_detail.h"
#include "screens/player/player_gate.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "support/clock.h"
#include "ui/navigator/navigator.h"

#include <QPointer>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <qcorofuture.h>

namespace zelto {

namespace {

const QUrl screenPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/search/SearchScreen.qml"));

// The items of one kind the search may find: those of a listed category (all when the source
// lists none) that the adult filter lets through, folded for the index.
std::shared_ptr<const SearchNames> namesOf(QList<Item> items, QSet<QString> categoryIds, bool adultAllowed,
                                           QSet<QString> adultTitles)
{
    QList<Item> kept;
    kept.reserve(items.size());
    for (Item &item : items)
        if ((categoryIds.isEmpty() || categoryIds.contains(item.category)) &&
            !Catalog::isAdultUnder(item, adultAllowed, adultTitles))
            kept.append(std::move(item));
    return std::make_shared<const SearchNames>(std::move(kept));
}

} // namespace

SearchScreenState::SearchScreenState(QObject *parent)
    : AppStateReader(parent), m_results(new ItemListModel(this)), m_debounce(makeTimer())
{
    m_debounce->setSingleShot(true);
    connect(m_debounce.get(), &Timer::timeout, this, &SearchScreenState::apply);
}

SearchScreenState::~SearchScreenState() = default;

QCoro::Task<void> SearchScreenState::open(QObject *from)
{
    if (Navigator *navigator = Navigator::of(from))
        co_await navigator->open(screenPage, {});
}

bool SearchScreenState::searching() const
{
    return SearchNames::fold(m_query).size() >= SearchIndex::shortestQuery;
}

void SearchScreenState::componentComplete()
{
    fireAndForget(buildIndex());
}

QCoro::Task<void> SearchScreenState::buildIndex()
{
    // Checked after every await, so a closed screen stops the loop before any member is touched.
    const QPointer<SearchScreenState> self(this);
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    if (source) {
        for (const Kind kind : {Kind::movie, Kind::series, Kind::live}) {
            co_await indexKind(source, kind);
            if (!self)
                co_return;
        }
    }
    m_indexing = false;
    showResults();
    emit changed();
}

// A kind that cannot be loaded is left out without a message.
QCoro::Task<void> SearchScreenState::indexKind(std::shared_ptr<Catalog> source, Kind kind)
{
    const QPointer<SearchScreenState> self(this);
    QList<Category> categories;
    QList<Item> items;
    try {
        categories = co_await source->categories(kind);
        if (kind == Kind::live)
            items = co_await source->allLive();
        else
            items = co_await source->allOf(kind);
    } catch (...) {
        // Any throw from either call drops only this kind; buildIndex goes on with the next one.
        co_return;
    }
    if (!self)
        co_return;
    QSet<QString> categoryIds;
    for (const Category &category : std::as_const(categories))
        categoryIds.insert(category.id);
    // The adult settings are read now, on this thread, and handed to the worker as arguments.
    QFuture<std::shared_ptr<const SearchNames>> folding =
        QtConcurrent::run(&namesOf, std::move(items), std::move(categoryIds), Catalog::adultAllowed, Catalog::adultSet);
    const std::shared_ptr<const SearchNames> names = co_await folding;
    if (!self)
        co_return;
    m_index.append(names);
    // An empty query would match nothing anyway, so there is nothing to refresh.
    if (!m_query.isEmpty())
        showResults();
}

void SearchScreenState::type(const QString &text)
{
    m_typed = text;
    m_debounce->start(debounceMs);
}

void SearchScreenState::apply()
{
    m_query = m_typed.trimmed();
    // An answer to an older query never shows under this one.
    m_serviceHits.clear();
    showResults();
    emit changed();
    fireAndForget(ask(m_query));
}

QCoro::Task<void> SearchScreenState::ask(QString text)
{
    // Asked only while indexing, for a trimmed text of two characters or more, and never for a
    // kids profile.
    if (!m_indexing || text.size() < SearchIndex::shortestQuery || childrenOnly() || !state())
        co_return;
    const QPointer<SearchScreenState> self(this);
    // Each ask takes a new number; with asks 3 and 4 in flight, the answer to 3 arrives stale and
    // is dropped.
    const int asked = ++m_askSeq;
    const QList<Item> answer = co_await state()->searchIndex(text);
    if (!self || asked != m_askSeq)
        co_return;
    QList<Item> hits;
    // Filtered with Catalog::isAdult, not with the adult setting passed when the index is built.
    for (const Item &item : answer)
        if (!Catalog::isAdult(item))
            hits.append(item);
    m_serviceHits = hits;
    showResults();
}

bool SearchScreenState::childrenOnly() const
{
    const AppState *app = state();
    return app && app->profile() && app->profile()->kids;
}

void SearchScreenState::showResults()
{
    QList<Item> shown = m_index.match(m_query, shownCap);
    // Service hits stand in only when the index finds nothing, indexing is on and the folded query
    // is long enough, capped like local ones.
    if (shown.isEmpty() && m_indexing && searching())
        shown = m_serviceHits.first(std::min<qsizetype>(m_serviceHits.size(), shownCap));
    m_results->setItems(shown);
}

void SearchScreenState::press(int row)
{
    // A row the model no longer holds is ignored.
    if (row < 0 || row >= m_results->count())
        return;
    const Item item = m_results->rowAt(row).item;
    if (item.kind == Kind::live)
        fireAndForget(play(item));
    else
        fireAndForget(openHero(this, item));
}

// Without a channel list, so no zapping from here, and not noted among the recent channels.
QCoro::Task<void> SearchScreenState::play(Item channel)
{
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    if (!source)
        co_return;
    // Captured by value: the builder's copy of the shared pointer keeps the catalogue alive as
    // long as the builder exists.
    PlayerGate::Builder builder = [source, channel] {
        PlayerScreen screen;
        screen.title = channel.name;
        screen.url = source->liveUrl(channel.id);
        screen.live = true;
        screen.index = 0;
        return screen;
    };
    co_await PlayerGate::open(this, std::move(builder));
}

} // namespace zelto
