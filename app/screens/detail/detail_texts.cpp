/*
 * Builds the detail screen's texts: playback positions as clock text, episode titles without their
 * leading marker, and watch addresses for trailers. The functions keep no state of their own; only
 * the trailer host is read from the environment, on every call.
 */
#include "screens/detail/detail_texts.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace zelto {

namespace {

QString twoDigits(qint64 value)
{
    // Pads to at least two digits with zeros: 5 reads "05", 42 stays "42".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString trailerHost()
{
    // An unset or empty variable falls back to the public host.
    const QString configured = qEnvironmentVariable("ZELTO_TRAILER_HOST");
    return configured.isEmpty() ? QStringLiteral("www.youtube.com") : configured;
}

} // namespace

QString clockText(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    // Minutes wrap at the hour: 3725 s gives 1 h, 62 % 60 = 2 min and 5 s, so "1:02:05"; 125 s
    // gives "2:05", with unpadded minutes.
    const qint64 minutes = seconds / 60 % 60;
    const qint64 rest = seconds % 60;
    if (hours == 0)
        return QString::number(minutes) + u':' + twoDigits(rest);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(rest);
}

QString episodeTitle(const QString &title)
{
    // The lazy "^.*?" takes everything up to the first season and episode marker (any case), plus
    // an optional separator and spaces; a title without a marker is returned whole.
    static const QRegularExpression marker(QStringLiteral("^.*?S\\d+\\s*E\\d+\\s*[-–:·]?\\s*"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString cleaned = title;
    return cleaned.remove(marker);
}

std::optional<QUrl> trailerAddress(const QString &trailerId)
{
    static const QRegularExpression wellFormed(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    // The id is checked before the address is built, so nothing but the 11 allowed characters
    // reaches the query.
    if (!wellFormed.match(trailerId).hasMatch())
        return std::nullopt;
    QUrl address;
    address.setScheme(QStringLiteral("https"));
    address.setHost(trailerHost());
    address.setPath(QStringLiteral("/watch"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("v"), trailerId);
    address.setQuery(query);
    // Rejects a configured host that QUrl refuses or leaves empty.
    if (!address.isValid() || address.host().isEmpty())
        return std::nullopt;
    return address;
}

} // namespace zelto
