#pragma once

#include "ui/widgets/row_list_model.h"

#include <QString>

namespace zelto {

// One picture the service offers for a profile.
struct AvatarChoiceRow {
    QString key;
    QString url;
    bool chosen = false;

    bool operator==(const AvatarChoiceRow &) const = default;
};

// The pictures of the profile editor's grid, in the service's order.
class AvatarChoiceModel : public RowListModel<AvatarChoiceRow>
{
    Q_OBJECT

public:
    enum Role { KeyRole = Qt::UserRole + 1, UrlRole, ChosenRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
