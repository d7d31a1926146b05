/*
 * Loads one category's titles for a grid screen and filters them by a typed query. load bumps a
 * generation counter, so only the newest fetch publishes. fetch gets the items, then cleans and
 * lowercases their names on a worker thread, and stores items and names side by side. filter keeps
 * the titles whose cleaned name contains the query, and press opens the detail of a row in the
 * filtered list.
 */
#include "screens/category_grid/category_grid_state.h"

#include "screens/detail/open_detail.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#include <qcorofuture.h>

namespace zelto {

namespace {

const QUrl screenPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/category_grid/CategoryGridScreen.qml"));

// Runs on a worker; each name sits at the same index as its item.
QStringList lowerCleanNames(const QList<Item> &items)
{
    QStringList names;
    names.reserve(items.size());
    for (const Item &item : items)
        names.append(cleanName(item.name).toLower());
    return names;
}

} // namespace

CategoryGridState::CategoryGridState(QObject *parent) : AppStateReader(parent), m_titles(new ItemListModel(this)) {}

QCoro::Task<void> CategoryGridState::open(QObject *from, Kind kind, Category category)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return;
    const QVariantMap properties{{QStringLiteral("kind"), int(kind)},
                                 {QStringLiteral("categoryId"), category.id},
                                 {QStringLiteral("categoryTitle"), category.title}};
    co_await navigator->open(screenPage, properties);
}

void CategoryGridState::setKind(int kind)
{
    // Out-of-range kinds are clamped. Neither this nor a new id reloads; the load starts at
    // componentComplete.
    m_kind = Kind(std::clamp(kind, int(Kind::live), int(Kind::series)));
    emit changed();
}

void CategoryGridState::setCategoryId(const QString &id)
{
    m_categoryId = id;
    emit changed();
}

void CategoryGridState::componentComplete()
{
    load();
}

void CategoryGridState::load()
{
    m_failed = false;
    m_loading = true;
    emit changed();
    // The incremented generation makes any fetch still running discard its answer.
    fireAndForget(fetch(++m_generation));
}

// The whole category comes in one answer; its names are cleaned on a worker, since a large
// one takes longer than a frame.
QCoro::Task<void> CategoryGridState::fetch(quint64 generation)
{
    const QPointer<CategoryGridState> self(this);
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    std::optional<QList<Item>> items;
    if (source) {
        try {
            items = co_await source->items(m_kind, m_categoryId);
        } catch (...) {
        }
    }
    if (!self || generation != m_generation)
        co_return;
    // Only a missing catalog or a throw leaves items unset and marks the load failed. An empty
    // category loads with no titles.
    if (!items) {
        m_failed = true;
        m_loading = false;
        emit changed();
        co_return;
    }
    QFuture<QStringList> cleaning = QtConcurrent::run(&lowerCleanNames, *items);
    const QStringList names = co_await cleaning;
    // Checked again after the worker, since a newer load or destruction may have come during
    // cleaning.
    if (!self || generation != m_generation)
        co_return;
    m_items = *items;
    m_names = names;
    m_loading = false;
    filter();
    emit changed();
}

void CategoryGridState::setQuery(const QString &text)
{
    // Whitespace and case do not count: " Star " and "star" are one query and filter only once.
    const QString query = text.trimmed().toLower();
    if (query == m_query)
        return;
    m_query = query;
    filter();
}

void CategoryGridState::filter()
{
    // An empty query shows every item. Otherwise m_names is matched index by index against
    // m_items, both set together in fetch.
    if (m_query.isEmpty()) {
        m_titles->setItems(m_items);
        return;
    }
    QList<Item> shown;
    for (qsizetype row = 0; row < m_items.size(); ++row)
        if (m_names.at(row).contains(m_query))
            shown.append(m_items.at(row));
    m_titles->setItems(shown);
}

void CategoryGridState::press(int row)
{
    // row indexes the filtered titles, not the full category.
    if (row >= 0 && row < m_titles->count())
        fireAndForget(openDetail(this, m_titles->rowAt(row).item));
}

} // namespace zelto
