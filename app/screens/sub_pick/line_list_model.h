#pragma once

#include "service/records/subscription.h"
#include "ui/widgets/row_list_model.h"

namespace zelto {

// One line as its card shows it.
struct LineCard {
    Subscription line;
    bool selected = false; // the current line, by id
    QString details;       // trial, days left and screens
    bool operator==(const LineCard &) const = default;
};

// The usable lines of the line picker, in the session's order.
class LineListModel : public RowListModel<LineCard>
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, DetailsRole, SelectedRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
