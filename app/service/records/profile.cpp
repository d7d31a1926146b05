/*
 * Converts a viewer profile between the service's JSON and the Profile record. toJson writes every
 * field under the same keys that fromJson reads.
 */
#include "service/records/profile.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto {

Profile Profile::fromJson(const QJsonObject &object)
{
    Profile profile;
    profile.id = field::integer(object, u"id", 0);
    profile.name = json::text(object, u"name");
    profile.avatar = json::text(object, u"avatar");
    profile.avatarKey = json::text(object, u"avatar_key");
    // Falling back to the current value keeps the default colour when the reply has none.
    profile.color = json::text(object, u"color", profile.color);
    profile.kids = json::isTrue(object.value(u"kids"));
    profile.locked = json::isTrue(object.value(u"locked"));
    profile.adult = json::isTrue(object.value(u"adult"));
    // An absent or null sub_id becomes nullopt, and toJson writes nullopt back as null. A profile
    // with no line therefore comes back unchanged after a write and a read.
    profile.subId = field::optionalInteger(object, u"sub_id");
    return profile;
}

QJsonObject Profile::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("avatar"), avatar},
        {QStringLiteral("avatar_key"), avatarKey},
        {QStringLiteral("color"), color},
        {QStringLiteral("kids"), kids},
        {QStringLiteral("locked"), locked},
        {QStringLiteral("adult"), adult},
        {QStringLiteral("sub_id"), subId ? QJsonValue(*subId) : QJsonValue(QJsonValue::Null)},
    };
}

} // namespace zelto
