/*
 * Serves the avatar grid's rows to QML: the key, url and chosen flag under the role names the
 * delegates bind. An invalid index or an unknown role gives an empty value.
 */
#include "screens/profile_editor/avatar_choice_model.h"

namespace zelto {

QVariant AvatarChoiceModel::data(const QModelIndex &index, int role) const
{
    const AvatarChoiceRow *row = rowAt(index);
    if (!row)
        return {};
    switch (role) {
    case KeyRole:
        return row->key;
    case UrlRole:
        return row->url;
    case ChosenRole:
        return row->chosen;
    default:
        return {};
    }
}

QHash<int, QByteArray> AvatarChoiceModel::roleNames() const
{
    return {{KeyRole, "key"}, {UrlRole, "url"}, {ChosenRole, "chosen"}};
}

} // namespace zelto
