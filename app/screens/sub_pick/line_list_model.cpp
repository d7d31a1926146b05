/*
 * Maps a row's card to the roles QML reads by name; an invalid index or an unknown role yields an
 * empty QVariant.
 */
#include "screens/sub_pick/line_list_model.h"

namespace zelto {

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    const LineCard *card = rowAt(index);
    if (!card)
        return {};
    switch (role) {
    case TitleRole:
        return card->line.title();
    case SelectedRole:
        return card->selected;
    case DetailsRole:
        return card->details;
    default:
        return {};
    }
}

QHash<int, QByteArray> LineListModel::roleNames() const
{
    return {{TitleRole, "title"}, {DetailsRole, "details"}, {SelectedRole, "selected"}};
}

} // namespace zelto
