/*
 * Keeps one row per category, each with its own channel model parented to this and following the
 * same AppState. Rows start unfilled; fill starts at most one load per row. Every new set of
 * categories raises a generation, and a load carries the generation it began under, so its answer
 * is dropped if the rows were replaced in the meantime.
 */
#include "screens/live/live_rows_model.h"

#include "screens/channels/channel_list_model.h"
#include "sources/catalog.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/root/app_scope.h"

namespace zelto {

LiveRowsModel::LiveRowsModel(QObject *parent)
    : ListModel({{TitleRole, "title"},
                 {CategoryIdRole, "categoryId"},
                 {LoadedRole, "loaded"},
                 {EmptyRole, "empty"},
                 {ChannelsRole, "channels"}},
                parent)
{}

int LiveRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant LiveRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case TitleRole:
        return row.category.title;
    case CategoryIdRole:
        return row.category.id;
    case LoadedRole:
        // True once any answer has arrived, even an empty one.
        return row.items.has_value();
    case EmptyRole:
        return row.items && row.items->isEmpty();
    case ChannelsRole:
        return QVariant::fromValue(row.channels);
    default:
        return {};
    }
}

void LiveRowsModel::setCategories(const QList<Category> &categories)
{
    // Raised first, so loads still running for the old rows see a different generation and drop
    // their answers.
    ++m_generation;
    resetRows([&] {
        for (const Row &row : std::as_const(m_rows))
            row.channels->deleteLater();
        m_rows.clear();
        for (const Category &category : categories) {
            auto *channels = new ChannelListModel(this);
            channels->follow(m_state);
            m_rows.append({category, std::nullopt, false, channels});
        }
    });
}

void LiveRowsModel::follow(AppState *state)
{
    m_state = state;
    for (const Row &row : std::as_const(m_rows))
        row.channels->follow(state);
}

void LiveRowsModel::fill(int row)
{
    // A row already filled or loading is skipped, so a view that builds it again asks only once; a
    // failed load leaves the row filled and empty, not retried until the categories change.
    if (row < 0 || row >= count() || m_rows.at(row).items || m_rows.at(row).loading)
        return;
    m_rows[row].loading = true;
    fireAndForget(load(row, m_generation));
}

QCoro::Task<void> LiveRowsModel::load(int row, quint64 generation)
{
    const QPointer<LiveRowsModel> self(this);
    // The catalog is read at load time from the application scope, not from the followed state.
    const AppState *app = AppScope::read();
    const std::shared_ptr<Catalog> source = app ? app->catalog() : nullptr;
    QList<Item> items;
    if (source) {
        try {
            items = co_await source->items(Kind::live, m_rows.at(row).category.id);
        } catch (...) {
            // A category that cannot be listed counts as empty: its row goes, its chip stays.
        }
    }
    // The generation check also keeps the row index valid: while it matches, the rows have not
    // been replaced.
    if (!self || generation != m_generation)
        co_return;
    Row &filled = m_rows[row];
    filled.items = items;
    filled.loading = false;
    // Only the first rowCap channels go to the row, e.g. 100 items give 40, while items keeps them
    // all for the empty test.
    filled.channels->setChannels(items.first(std::min<qsizetype>(items.size(), rowCap)));
    emit dataChanged(index(row), index(row), {LoadedRole, EmptyRole});
}

} // namespace zelto
