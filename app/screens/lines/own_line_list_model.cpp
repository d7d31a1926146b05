#include "screens/lines/own_line_list_model.h"

namespace zelto {

QVariant OwnLineListModel::data(const QModelIndex &index, int role) const
{
    const OwnLineCard *card = rowAt(index);
    if (!card)
        return {};
    switch (role) {
    case LineIdRole:
        return card->line.id;
    case KindTagRole:
        return card->line.kindName();
    case LabelRole:
        return card->line.label;
    case ActiveRole:
        return card->line.active();
    case ScreensRole:
        return card->line.screens;
    case DaysLeftRole:
        // -1 when the line does not say.
        return card->line.daysLeft.value_or(-1);
    case CurrentRole:
        return card->current;
    default:
        return {};
    }
}

QHash<int, QByteArray> OwnLineListModel::roleNames() const
{
    return {
        {LineIdRole, "lineId"},   {KindTagRole, "kindTag"},   {LabelRole, "label"},     {ActiveRole, "active"},
        {ScreensRole, "screens"}, {DaysLeftRole, "daysLeft"}, {CurrentRole, "current"},
    };
}

} // namespace zelto
