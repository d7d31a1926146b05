/*
 * Serves the colour dots' rows to QML under the roles colorText, fill and chosen. An invalid index
 * or an unknown role gives an empty value.
 */
#include "screens/profile_editor/color_choice_model.h"

namespace zelto {

QVariant ColorChoiceModel::data(const QModelIndex &index, int role) const
{
    const ColorChoiceRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case TextRole:
        return row->text;
    case FillRole:
        return row->fill;
    case ChosenRole:
        return row->chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> ColorChoiceModel::roleNames() const
{
    return {{TextRole, "colorText"}, {FillRole, "fill"}, {ChosenRole, "chosen"}};
}

} // namespace zelto
