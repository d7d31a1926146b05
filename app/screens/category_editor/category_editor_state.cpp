/*
 * Keeps the editor's rows in step with the fetched list of the kind shown and the profile's hidden
 * ids. Every path that can change them ends in rebuild: the kind setters, completion, state
 * changes and a finished fetch. rebuild also starts the fetch for the current kind once the
 * component is complete and a state exists. setShown and showAll only write to the state and leave
 * the rows to the next rebuild.
 */
#include "screens/category_editor/category_editor_state.h"

#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/navigator/navigator.h"

#include <QPointer>
#include <algorithm>

namespace zelto {

namespace {

const QUrl screenPage(QStringLiteral("qrc:/qt/qml/ZeltoTV/screens/category_editor/CategoryEditorScreen.qml"));

} // namespace

CategoryEditorState::CategoryEditorState(QObject *parent) : AppStateReader(parent) {}

QCoro::Task<void> CategoryEditorState::open(QObject *from, Kind kind)
{
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return;
    const QVariantMap properties{{QStringLiteral("kind"), int(kind)}};
    co_await navigator->open(screenPage, properties);
}

void CategoryEditorState::setKind(int kind)
{
    // Out-of-range kinds are clamped: 5 becomes series and -3 becomes live.
    m_kind = Kind(std::clamp(kind, int(Kind::live), int(Kind::series)));
    rebuild();
}

void CategoryEditorState::choose(int kind)
{
    m_chosen = Kind(std::clamp(kind, int(Kind::live), int(Kind::series)));
    rebuild();
}

bool CategoryEditorState::loading() const
{
    // Loading while the current kind has no entry yet, or its entry is still the empty placeholder
    // of an unfinished fetch.
    const auto list = m_lists.constFind(int(current()));
    return list == m_lists.cend() || !list->has_value();
}

int CategoryEditorState::shownCount() const
{
    const QList<CategoryRow> &rows = m_rows.rows();
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const CategoryRow &row) { return row.shown; }));
}

void CategoryEditorState::componentComplete()
{
    m_complete = true;
    rebuild();
}

void CategoryEditorState::stateChanged()
{
    rebuild();
}

void CategoryEditorState::fetchIfNew(Kind kind)
{
    // The placeholder marks the kind as asked before the fetch runs, so repeated rebuilds start
    // only one fetch per kind.
    if (m_lists.contains(int(kind)))
        return;
    m_lists.insert(int(kind), std::nullopt);
    fireAndForget(fetch(kind));
}

// A failing list counts as an empty one; either is not asked for again while the screen lives.
QCoro::Task<void> CategoryEditorState::fetch(Kind kind)
{
    // With no catalog the list is stored empty as well. The guard drops the answer when the editor
    // was destroyed while waiting.
    const QPointer<CategoryEditorState> self(this);
    const std::shared_ptr<Catalog> source = state() ? state()->catalog() : nullptr;
    QList<Category> categories;
    if (source) {
        try {
            categories = co_await source->categories(kind);
        } catch (...) {
            categories.clear();
        }
    }
    if (!self)
        co_return;
    m_lists.insert(int(kind), categories);
    rebuild();
}

void CategoryEditorState::rebuild()
{
    const Kind kind = current();
    if (state() && m_complete)
        fetchIfNew(kind);
    m_hidden = state() ? state()->hiddenCats(kind) : QSet<QString>();
    QList<CategoryRow> rows;
    // Rows come only from a finished list; a kind still on its way yields none.
    for (const Category &category : m_lists.value(int(kind)).value_or(QList<Category>()))
        rows.append({category, !m_hidden.contains(category.id)});
    m_rows.setRows(std::move(rows));
    emit changed();
}

void CategoryEditorState::setShown(int row, bool shown)
{
    // Rows out of range are ignored. The id is read from the current rows, and shown is stored as
    // its inverse, hidden.
    if (state() && row >= 0 && row < total())
        state()->setCatHidden(current(), m_rows.rows().at(row).category.id, !shown);
}

void CategoryEditorState::showAll()
{
    if (!state())
        return;
    const Kind kind = current();
    // The rows are rebuilt with every change: the ids are taken first.
    QStringList hiddenIds;
    for (const CategoryRow &row : m_rows.rows())
        if (!row.shown)
            hiddenIds.append(row.category.id);
    for (const QString &id : std::as_const(hiddenIds))
        state()->setCatHidden(kind, id, false);
}

} // namespace zelto
