#pragma once

#include "service/records/subscription.h"
#include "service/records/user_info.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelto {

// One signed-in account (or the guest session): the user, the account's lines and its tokens.
struct Session {
    UserInfo user;
    QList<Subscription> subscriptions;
    QString userToken;
    std::optional<QString> refreshToken;

    bool operator==(const Session &) const = default;
};

} // namespace zelto
