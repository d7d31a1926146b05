#pragma once

#include "service/records/profile.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace zelto {

// The profile endpoint's reply: the profiles, the picture choices as (key, url) pairs, the
// colour choices and the most profiles the account may have.
struct ProfileList {
    QList<Profile> profiles;
    QList<QPair<QString, QString>> avatars;
    QStringList colors;
    qint64 max = 3;

    bool operator==(const ProfileList &) const = default;
};

} // namespace zelto
