/*
 * Turns the service's replies that carry several records into records. Each reader walks the
 * reply's arrays through field::list, so a missing or null array reads as empty, and hands each
 * element to the matching record's fromJson or to json::text. Non-object elements are handled two
 * ways: profiles and subscriptions go through objects() and fail the whole reply, while avatar,
 * search and busy entries of the wrong shape are skipped. session() calls lines() to fill the
 * account's lines.
 */
#include "service/readers.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto::read {

namespace {

// Every element of the array at key must be an object. The first one that is not throws
// DecodeError naming the key, so one bad entry rejects the whole reply instead of being dropped.
QList<QJsonObject> objects(const QJsonObject &reply, QStringView key)
{
    QList<QJsonObject> out;
    for (const QJsonValue &entry : field::list(reply, key)) {
        if (!entry.isObject())
            throw DecodeError(QStringLiteral("\"%1\" holds an element that is not an object").arg(key).toStdString());
        out.append(entry.toObject());
    }
    return out;
}

} // namespace

Session session(const QJsonObject &reply, const std::optional<QString> &keptRefreshToken)
{
    Session session;
    session.user = UserInfo::fromJson(json::requireObject(reply, u"user"));
    session.subscriptions = lines(reply);
    session.userToken = json::text(reply, u"user_token");
    const QJsonValue refresh = reply.value(u"refresh_token");
    // Only an absent or null token falls back to the kept one. Any other value, even an empty
    // string, is read with json::text and replaces it.
    session.refreshToken = refresh.isUndefined() || refresh.isNull() ? keptRefreshToken : json::text(refresh);
    return session;
}

ProfileList profileList(const QJsonObject &reply)
{
    ProfileList list;
    for (const QJsonObject &profile : objects(reply, u"profiles"))
        list.profiles.append(Profile::fromJson(profile));
    // Unlike profiles, an avatar entry that is not an object is skipped, not fatal.
    for (const QJsonValue &entry : field::list(reply, u"avatars")) {
        if (!entry.isObject())
            continue;
        const QJsonObject avatar = entry.toObject();
        list.avatars.append({json::text(avatar, u"key"), json::text(avatar, u"url")});
    }
    for (const QJsonValue &color : field::list(reply, u"colors"))
        list.colors.append(json::text(color));
    // When the reply omits the limit or sends null, it is 3, the same as ProfileList's own
    // default.
    list.max = field::integer(reply, u"max", 3);
    return list;
}

QList<Subscription> lines(const QJsonObject &reply)
{
    QList<Subscription> out;
    for (const QJsonObject &line : objects(reply, u"subscriptions"))
        out.append(Subscription::fromJson(line));
    return out;
}

QList<SearchHit> searchHits(const QJsonObject &reply)
{
    QList<SearchHit> hits;
    for (const QJsonValue &entry : field::list(reply, u"items")) {
        if (!entry.isObject())
            continue;
        const QJsonObject item = entry.toObject();
        SearchHit hit;
        // Passing hit.kind as the fallback keeps "vod" when the item has no kind.
        hit.kind = json::text(item, u"kind", hit.kind);
        hit.id = field::integer(item, u"id", 0);
        hit.name = json::text(item, u"name");
        hit.icon = json::text(item, u"icon");
        hit.rating = json::text(item, u"rating");
        hits.append(hit);
    }
    return hits;
}

AdultList adultList(const QJsonObject &reply)
{
    AdultList list;
    list.version = json::text(reply, u"v");
    // Movies and series share one set. The prefixes keep a movie and a series with the same text
    // apart, for example "m:X" and "s:X".
    for (const QJsonValue &movie : field::list(reply, u"m"))
        list.titles.insert(QStringLiteral("m:") + json::text(movie));
    for (const QJsonValue &series : field::list(reply, u"s"))
        list.titles.insert(QStringLiteral("s:") + json::text(series));
    return list;
}

} // namespace zelto::read
