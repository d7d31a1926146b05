/*
 * Answers the Xtream-style stream requests of one account from the shelf, and builds addresses of
 * the same form. The constructor turns the demo catalogue into id-to-slug tables once. answer()
 * then matches the whole path, checks the credentials, looks up the id for its kind and hands the
 * slug to the shelf. The shelf is held by reference, so it must outlive this object.
 */
#include "stream_paths.h"

#include "demo_catalogue.h"

#include <QRegularExpression>
#include <QUrl>

namespace zelto::demo {

StreamPaths::StreamPaths(const MediaShelf &shelf, QString username, QString password)
    : m_shelf(shelf), m_username(std::move(username)), m_password(std::move(password))
{
    // QHash::insert replaces an existing entry, so an id that appears twice keeps the last slug.
    // The episodes of every series share one table.
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    for (const DemoChannel &channel : catalogue.channels)
        m_channels.insert(channel.id, channel.look.slug);
    for (const DemoMovie &movie : catalogue.movies)
        m_movies.insert(movie.id, movie.look.slug);
    for (const DemoSeries &series : catalogue.series)
        for (const DemoEpisode &episode : series.episodes)
            m_episodes.insert(episode.id, episode.look.slug);
}

ScriptedReply StreamPaths::answer(const RecordedRequest &request) const
{
    // kind, user, password, id, then the extension or the segment's sequence number.
    static const QRegularExpression layout(
        QStringLiteral(R"(^/(live|movie|series)/([^/]+)/([^/]+)/(\d+)(?:\.([a-z0-9]+)|/(\d+)\.ts)$)"));
    // Only a whole-path match counts. For example, "/live/u/p/12/345.ts" fills groups 4 and 6 with
    // "12" and "345", while "/movie/u/p/7.mkv" fills group 5 with "mkv".
    const QRegularExpressionMatch match = layout.match(QString::fromUtf8(request.path));
    if (!match.hasMatch())
        return ScriptedReply::text("not found", 404);
    const auto decoded = [&](int group) { return QUrl::fromPercentEncoding(match.captured(group).toUtf8()); };
    // The credentials are compared after percent-decoding, because address() encodes them. They
    // are checked before any id lookup, so wrong credentials get 401 even for an unknown id.
    if (decoded(2) != m_username || decoded(3) != m_password)
        return ScriptedReply::text("unauthorized", 401);
    const QString kind = match.captured(1);
    const qint64 id = match.captured(4).toLongLong();
    const bool segment = match.hasCaptured(6);
    // A live id that is not in the table, or a live path with an extension other than m3u8, falls
    // through. The kind test below then turns it into a 404.
    if (kind == QLatin1String("live") && m_channels.contains(id)) {
        if (segment)
            return m_shelf.liveSegment(m_channels.value(id), match.captured(6).toLongLong());
        if (match.captured(5) == QLatin1String("m3u8"))
            return m_shelf.livePlaylist(m_channels.value(id), QString::number(id) + u'/');
    }
    // For "series" this picks the episode table, and for "live" the choice does not matter.
    const QHash<qint64, QString> &videos = kind == QLatin1String("movie") ? m_movies : m_episodes;
    // A segment path under movie or series, or a different extension, ends in 404.
    if (kind != QLatin1String("live") && !segment && videos.contains(id) &&
        match.captured(5) == QLatin1String(videoExtension))
        return m_shelf.video(videos.value(id), request);
    return ScriptedReply::text("not found", 404);
}

QString StreamPaths::address(const QString &server, const char *kind, qint64 id, const QString &extension) const
{
    // One pass: the encoded credentials may hold "%2" and the like.
    return QStringLiteral("%1/%2/%3/%4/%5.%6")
        .arg(server, QLatin1String(kind), QString::fromUtf8(QUrl::toPercentEncoding(m_username)),
             QString::fromUtf8(QUrl::toPercentEncoding(m_password)), QString::number(id), extension);
}

QString StreamPaths::liveUrl(const QString &server, qint64 id) const
{
    return address(server, "live", id, QStringLiteral("m3u8"));
}

QString StreamPaths::movieUrl(const QString &server, qint64 id) const
{
    return address(server, "movie", id, QLatin1String(videoExtension));
}

QString StreamPaths::episodeUrl(const QString &server, qint64 id) const
{
    return address(server, "series", id, QLatin1String(videoExtension));
}

} // namespace zelto::demo
