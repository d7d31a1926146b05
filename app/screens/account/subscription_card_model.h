#pragma once

#include "ui/widgets/row_list_model.h"

#include <QString>

namespace zelto {

// One of the service's own subscriptions as its card in the account tab shows it.
struct SubscriptionCardRow {
    qint64 id = 0;
    QString title;
    QString subtitle;
    bool active = false;
    // The line being watched with.
    bool current = false;

    bool operator==(const SubscriptionCardRow &) const = default;
};

// The service's subscriptions of the session, in its order.
class SubscriptionCardModel : public RowListModel<SubscriptionCardRow>
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ActiveRole, CurrentRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
