/*
 * Reads the signed-in user from a session reply's "user" object. A missing id becomes 0.
 */
#include "service/records/user_info.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto {

UserInfo UserInfo::fromJson(const QJsonObject &object)
{
    UserInfo user;
    user.id = field::integer(object, u"id", 0);
    user.username = json::text(object, u"username");
    user.email = json::text(object, u"email");
    return user;
}

} // namespace zelto
