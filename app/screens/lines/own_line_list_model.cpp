/*
 * Hands each OwnLineCard to QML under six named roles, finding the card for an index through
 * rowAt; an index without a card, or an unknown role, gives an empty QVariant.
 */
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
    case CurrentRole:
        return card->current;
    case DetailsRole:
        return card->details;
    default:
        return {};
    }
}

QHash<int, QByteArray> OwnLineListModel::roleNames() const
{
    // These names are the ones QML delegates bind to; renaming one breaks those bindings.
    return {
        {LineIdRole, "lineId"}, {KindTagRole, "kindTag"}, {LabelRole, "label"},
        {ActiveRole, "active"}, {DetailsRole, "details"}, {CurrentRole, "current"},
    };
}

} // namespace zelto
