/*
 * Maps each card row to the four roles the account tab's cards read by name from QML, while row
 * storage and lookup come from the RowListModel base.
 */
#include "screens/account/subscription_card_model.h"

namespace zelto {

QVariant SubscriptionCardModel::data(const QModelIndex &index, int role) const
{
    const SubscriptionCardRow *row = rowAt(index);
    // When rowAt finds no row for the index, every role reads as an empty variant.
    if (!row)
        return {};
    switch (role) {
    case TitleRole:
        return row->title;
    case SubtitleRole:
        return row->subtitle;
    case ActiveRole:
        return row->active;
    case CurrentRole:
        return row->current;
    default:
        return {};
    }
}

QHash<int, QByteArray> SubscriptionCardModel::roleNames() const
{
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}, {ActiveRole, "active"}, {CurrentRole, "current"}};
}

} // namespace zelto
