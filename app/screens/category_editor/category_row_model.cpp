/*
 * Exposes each CategoryRow to QML through three named roles. A row that rowAt does not find, or an
 * unknown role, gives an empty QVariant.
 */
#include "screens/category_editor/category_row_model.h"

namespace zelto {

QVariant CategoryRowModel::data(const QModelIndex &index, int role) const
{
    const CategoryRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case TitleRole:
        return row->category.title;
    case CategoryIdRole:
        return row->category.id;
    case ShownRole:
        return row->shown;
    default:
        return {};
    }
}

QHash<int, QByteArray> CategoryRowModel::roleNames() const
{
    return {{TitleRole, "title"}, {CategoryIdRole, "categoryId"}, {ShownRole, "shown"}};
}

} // namespace zelto
