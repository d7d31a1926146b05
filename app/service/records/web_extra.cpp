/*
 * Reads the featured-content reply: hero entries, most-watched channel groups and screenshots
 * under "live", and the adult switch under "adult". Missing sections read as empty, and entries of
 * the wrong shape are skipped.
 */
#include "service/records/web_extra.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto {

namespace {

QStringList texts(const QJsonArray &values)
{
    QStringList out;
    for (const QJsonValue &value : values)
        out.append(json::text(value));
    return out;
}

} // namespace

WebExtra WebExtra::fromJson(const QJsonObject &object)
{
    WebExtra extra;
    for (const QJsonValue &entry : field::list(object, u"hero"))
        if (entry.isObject())
            extra.hero.append(entry.toObject());

    // A missing live section gives an empty object, so top and shots both come out empty.
    const QJsonObject live = field::object(object, u"live");
    for (const QJsonValue &group : field::list(live, u"top"))
        if (group.isArray())
            extra.top.append(texts(group.toArray()));
    const QJsonObject shots = field::object(live, u"shots");
    // Each screenshot value goes through json::text, and each key is taken as it stands.
    for (auto it = shots.begin(); it != shots.end(); ++it)
        extra.shots.insert(it.key(), json::text(it.value()));

    const QJsonObject adult = field::object(object, u"adult");
    extra.adultOn = json::isTrue(adult.value(u"on"));
    extra.adultV = json::text(adult, u"v");
    return extra;
}

} // namespace zelto
