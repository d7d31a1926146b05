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
    case TrialRole:
        return card->line.isTrial;
    case DaysLeftRole:
        // -1 when the line does not say.
        return card->line.daysLeft.value_or(-1);
    case ScreensRole:
        return card->line.screens;
    case SelectedRole:
        return card->selected;
    default:
        return {};
    }
}

QHash<int, QByteArray> LineListModel::roleNames() const
{
    return {
        {TitleRole, "title"},     {TrialRole, "trial"},       {DaysLeftRole, "daysLeft"},
        {ScreensRole, "screens"}, {SelectedRole, "selected"},
    };
}

} // namespace zelto
