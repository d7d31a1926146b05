/*
 * Reads a published release from the version endpoint's "release" object. The checksum is
 * lower-cased so comparing it with a lower-case digest does not depend on the service's letter
 * case, and a missing build or size reads as 0.
 */
#include "service/records/app_release.h"

#include "service/records/fields.h"
#include "support/json_read.h"

namespace zelto {

AppRelease AppRelease::fromJson(const QJsonObject &object)
{
    AppRelease release;
    release.version = json::text(object, u"version");
    release.url = json::text(object, u"url");
    release.sha256 = json::text(object, u"sha256").toLower();
    release.notes = json::text(object, u"notes");
    release.build = field::integer(object, u"build", 0);
    release.size = field::integer(object, u"size", 0);
    release.force = json::isTrue(object.value(u"force"));
    return release;
}

} // namespace zelto
