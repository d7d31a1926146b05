/*
 * Maps each role QML asks for onto a field of the row's profile or its line label.
 */
#include "screens/profiles/profile_tile_model.h"

namespace zelto {

QVariant ProfileTileModel::data(const QModelIndex &index, int role) const
{
    const ProfileTileRow *row = rowAt(index);
    // An index with no row, like any role not listed below, yields an empty QVariant.
    if (!row)
        return {};
    switch (role) {
    case NameRole:
        return row->profile.name;
    case AvatarRole:
        return row->profile.avatar;
    case LockedRole:
        return row->profile.locked;
    case KidsRole:
        return row->profile.kids;
    case LineLabelRole:
        return row->lineLabel;
    default:
        return {};
    }
}

QHash<int, QByteArray> ProfileTileModel::roleNames() const
{
    // These are the names QML delegates read; each must match a Role value.
    return {
        {NameRole, "name"}, {AvatarRole, "avatar"},       {LockedRole, "locked"},
        {KidsRole, "kids"}, {LineLabelRole, "lineLabel"},
    };
}

} // namespace zelto
