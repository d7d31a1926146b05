#pragma once

#include "service/records/subscription.h"
#include "ui/widgets/row_list_model.h"

namespace zelto {

// One line of the viewer's own as its card in the lines section shows it.
struct OwnLineCard {
    Subscription line;
    bool current = false; // the line watched with now, by id
    QString details;      // its state, screens and days left
    bool operator==(const OwnLineCard &) const = default;
};

// The viewer's own lines, in the session's order.
class OwnLineListModel : public RowListModel<OwnLineCard>
{
    Q_OBJECT

public:
    enum Role { LineIdRole = Qt::UserRole + 1, KindTagRole, LabelRole, ActiveRole, DetailsRole, CurrentRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
