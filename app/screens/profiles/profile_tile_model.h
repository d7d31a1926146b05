#pragma once

#include "service/records/profile.h"
#include "ui/widgets/row_list_model.h"

namespace zelto {

// One profile as its tile shows it.
struct ProfileTileRow {
    Profile profile;
    // The label of the usable line the profile is bound to, only while the account has more
    // than one usable line; empty otherwise or when that line is not usable.
    QString lineLabel;
    bool operator==(const ProfileTileRow &) const = default;
};

// The profiles of the chooser, in the service's order.
class ProfileTileModel : public RowListModel<ProfileTileRow>
{
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, AvatarRole, LockedRole, KidsRole, LineLabelRole };

    using RowListModel::RowListModel;

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

} // namespace zelto
