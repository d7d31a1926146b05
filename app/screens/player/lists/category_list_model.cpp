/*
 * Serves the category side list: row 0 is the translated "all channels" entry and rows 1 onward
 * are the live categories, so each row is one past its index in m_categories. The categories load
 * once, when the first player is set. A choice hands the category, or none for all channels, to
 * the player's pickCat and holds busy until that finishes. Marks compare each row's title with the
 * title of the player's current channel list.
 */
#include "screens/player/lists/category_list_model.h"

#include "settings/translations.h"
#include "state/app_state.h"
#include "support/async.h"
#include "ui/root/app_scope.h"

namespace zelto {

CategoryListModel::CategoryListModel(QObject *parent)
    : ListModel({{TitleRole, "title"}, {MarkedRole, "marked"}, {AllRole, "all"}}, parent)
{}

int CategoryListModel::rowCount(const QModelIndex &parent) const
{
    // One more than the categories, for the leading all-channels row; with none loaded there is
    // still one row.
    return parent.isValid() ? 0 : int(m_categories.size()) + 1;
}

QVariant CategoryListModel::data(const QModelIndex &index, int role) const
{
    // A row equal to the category count is valid because of the extra leading row.
    if (!index.isValid() || index.row() > m_categories.size())
        return {};
    const int row = index.row();
    switch (role) {
    case TitleRole:
        return row == 0 ? L::t(QStringLiteral("all_channels")).toUpper() : m_categories.at(row - 1).title;
    case MarkedRole:
        return marked(row);
    case AllRole:
        return row == 0;
    default:
        return {};
    }
}

void CategoryListModel::setPlayer(PlayerScreenState *player)
{
    if (player == m_player)
        return;
    // Only the first non-null player starts the load; later players reuse the loaded categories.
    const bool first = !m_player;
    m_player = player;
    emit playerChanged();
    if (first && player)
        fireAndForget(load());
}

bool CategoryListModel::marked(int row) const
{
    const QString current = m_player ? m_player->zapping()->listTitle() : QString();
    // The all row is marked when the list title is the translated all-channels text, which the
    // zapping sets for a pick without category, or when there is no list title and a finished load
    // found no categories.
    if (row == 0)
        return current == L::t(QStringLiteral("all_channels")) ||
               (current.isEmpty() && !m_loading && m_categories.isEmpty());
    // Rows are matched by title, so two categories with the same title are both marked.
    return row - 1 < m_categories.size() && m_categories.at(row - 1).title == current;
}

int CategoryListModel::focusRow() const
{
    // Example: categories News and Sport with the list title Sport: rows 0 and 1 are not marked,
    // so focusRow is 2.
    for (int row = 0; row <= m_categories.size(); ++row) {
        if (marked(row))
            return row;
    }
    return 0;
}

// A failed load shows no categories.
QCoro::Task<void> CategoryListModel::load()
{
    const QPointer<AppState> app = AppScope::read();
    if (!app)
        co_return;
    const QPointer<CategoryListModel> self(this);
    m_loading = true;
    emit loadingChanged();
    // A failure leaves the list empty instead of propagating, so the view shows only the all row.
    QList<Category> categories;
    try {
        categories = co_await app->visibleCats(Kind::live);
    } catch (...) {
        categories.clear();
    }
    if (!self)
        co_return;
    // Replaces the rows and ends loading inside one reset, so the view never sees new rows with
    // loading still set.
    resetRows([&] {
        m_categories = categories;
        m_loading = false;
    });
    emit loadingChanged();
}

void CategoryListModel::choose(int row)
{
    // Presses while a pick is still running are ignored.
    if (m_busy || row < 0 || row > m_categories.size())
        return;
    // Row 0 passes no category, which pickCat takes as all channels.
    fireAndForget(go(row == 0 ? std::nullopt : std::optional(m_categories.at(row - 1))));
}

// When the channels come, the player shows its channel list and this list is gone.
QCoro::Task<void> CategoryListModel::go(std::optional<Category> category)
{
    const QPointer<PlayerScreenState> player = m_player;
    if (!player)
        co_return;
    const QPointer<CategoryListModel> self(this);
    setBusy(true);
    co_await player->pickCat(std::move(category));
    // If the list was destroyed while waiting, busy is left alone.
    if (self)
        setBusy(false);
}

void CategoryListModel::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace zelto
