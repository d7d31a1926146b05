/*
 * Reads and writes a line in the service's and the local store's JSON form and decides whether the
 * line can play. fromJson reads each field leniently. toJson writes the same keys and puts null
 * for an unset expiry or an unset optional number. active(), kindName() and title() derive what
 * the picker shows from status and from the kind in ext.
 */
#include "service/records/subscription.h"

#include "service/records/fields.h"
#include "support/json_read.h"

#include <QHash>

namespace zelto {

namespace {

// A time with a zone is kept in UTC, so that it is written back with "Z".
std::optional<QDateTime> readExpiry(const QJsonObject &object)
{
    const QString text = json::text(object, u"expires_at");
    // Text that does not parse as an ISO date with optional milliseconds, including a missing
    // field, gives an invalid time and so nullopt, not an error.
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    // Example: "2030-01-01T10:00:00+03:00" becomes 07:00 UTC. A time without a zone stays local,
    // and writeExpiry then writes it with no suffix.
    if (time.timeSpec() != Qt::LocalTime)
        time = time.toUTC();
    return time;
}

QJsonValue writeExpiry(const std::optional<QDateTime> &time)
{
    if (!time)
        return QJsonValue::Null;
    const bool utc = time->timeSpec() == Qt::UTC;
    // Milliseconds are always written, so reading this text back with ISODateWithMs gives the same
    // time.
    return time->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (utc ? QStringLiteral("Z") : QString());
}

QJsonValue orNull(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue::Null;
}

} // namespace

bool Subscription::active() const
{
    // The comparison is case-sensitive: "Active" is not usable.
    if (status != QLatin1String("active"))
        return false;
    if (ext == QLatin1String("m3u"))
        return !m3uUrl.isEmpty();
    if (ext == QLatin1String("mag"))
        return !portal.isEmpty() && !mac.isEmpty();
    // Any other ext, including the empty one of a service line, needs an Xtream server and user
    // name.
    return xtream.valid();
}

QString Subscription::kindName() const
{
    static const QHash<QString, QString> kindNames{
        {QStringLiteral("xtream"), QStringLiteral("Xtream")},
        {QStringLiteral("m3u"), QStringLiteral("M3U")},
        {QStringLiteral("mag"), QStringLiteral("MAG")},
    };
    // An unknown or empty ext gives an empty name, so title() shows only the label.
    return kindNames.value(ext);
}

QString Subscription::title() const
{
    const QString kind = kindName();
    // Example: an "m3u" line labelled "Home" reads "Home · M3U", and a service line labelled
    // "Home" reads just "Home".
    return kind.isEmpty() ? label : label + QStringLiteral(" · ") + kind;
}

Subscription Subscription::fromJson(const QJsonObject &object)
{
    Subscription line;
    line.id = field::integer(object, u"id", 0);
    line.label = json::text(object, u"label");
    // Without a status the line stays "expired", so active() is false.
    line.status = json::text(object, u"status", line.status);
    line.isTrial = json::isTrue(object.value(u"is_trial"));
    line.expiresAt = readExpiry(object);
    line.daysLeft = field::optionalInteger(object, u"days_left");
    line.screens = field::integer(object, u"screens", 1);
    line.maxConnections = field::optionalInteger(object, u"max_connections");
    // A missing xtream object reads as an empty Xtream, which is not valid().
    line.xtream = Xtream::fromJson(field::object(object, u"xtream"));
    line.ext = json::text(object, u"ext");
    // m3u_url is read only for m3u lines. For any other kind it stays empty even when the JSON
    // carries one.
    if (line.ext == QLatin1String("m3u"))
        line.m3uUrl = json::text(object, u"m3u_url");
    line.portal = json::text(object, u"portal");
    line.mac = json::text(object, u"mac");
    line.epgUrl = json::text(object, u"epg_url");
    return line;
}

QJsonObject Subscription::toJson() const
{
    return {
        {QStringLiteral("id"), id},
        {QStringLiteral("label"), label},
        {QStringLiteral("status"), status},
        {QStringLiteral("is_trial"), isTrial},
        {QStringLiteral("expires_at"), writeExpiry(expiresAt)},
        {QStringLiteral("days_left"), orNull(daysLeft)},
        {QStringLiteral("screens"), screens},
        {QStringLiteral("max_connections"), orNull(maxConnections)},
        {QStringLiteral("xtream"), xtream.toJson()},
        {QStringLiteral("ext"), ext},
        {QStringLiteral("m3u_url"), m3uUrl},
        {QStringLiteral("portal"), portal},
        {QStringLiteral("mac"), mac},
        {QStringLiteral("epg_url"), epgUrl},
    };
}

} // namespace zelto
