#pragma once

#include "sources/category.h"
#include "ui/widgets/row_list_model.h"

namespace zelto {

// One category as the editor lists it.
struct CategoryRow {
    Category category;
    bool shown = true; // its id is not among the hidden ones
    bool operator==(const CategoryRow &) const = default;
};

// The categories of one kind in the source's order, each with its switch.
class CategoryRowModel : public RowListModel<CategoryRow>
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, CategoryIdRole, ShownRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
