/*
 * Fills the portal from the catalogue with live channels, live genres and movies grouped by
 * category. Each channel row and each movie row carries a command string. setLink pairs that same
 * command with "ffmpeg " plus an address from m_portalStreams on the portal's own server, so the
 * command in a row and the key of its link must match exactly. Requests for any other path go to
 * m_portalStreams.
 */
#include "demo_catalogue.h"
#include "demo_service.h"

#include <QJsonArray>

namespace zelto::demo {

namespace {

// Puts the "*" row titled "All" first and then one row per category, so an empty list still yields
// the single "All" row.
QJsonArray genreRows(const QList<DemoCategory> &categories)
{
    QJsonArray rows{QJsonObject{{"id", "*"}, {"title", "All"}}};
    for (const DemoCategory &category : categories)
        rows.append(QJsonObject{{"id", category.id}, {"title", category.title}});
    return rows;
}

// The command a channel row carries; the portal turns it into a link at play time.
QString channelCommand(qint64 id)
{
    // The trailing underscore is part of the key. seedPortal builds both the row's cmd and the
    // setLink key through this function, which keeps them identical.
    return QStringLiteral("ffmpeg http://localhost/ch/%1_").arg(id);
}

} // namespace

// Live channels and movies (a portal offers no series), each played through a link that the
// portal makes for its command: an address on the portal's server with its own credentials.
void DemoService::seedPortal()
{
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    const QString server = m_portal.server().baseUrl().toString();
    QJsonArray channels;
    for (const DemoChannel &channel : catalogue.channels) {
        // The channel id, written as text, fills both the id and the number fields.
        channels.append(QJsonObject{{"id", QString::number(channel.id)},
                                    {"name", channel.name},
                                    {"number", QString::number(channel.id)},
                                    {"cmd", channelCommand(channel.id)},
                                    {"logo", imageUrl(DemoCatalogue::logoSlug(channel))},
                                    {"tv_genre_id", channel.categoryId}});
        m_portal.setLink(channelCommand(channel.id),
                         QStringLiteral("ffmpeg ") + m_portalStreams.liveUrl(server, channel.id));
    }
    m_portal.setChannels(channels);
    m_portal.setGenres(genreRows(catalogue.liveCategories));
    m_portal.setMovieCategories(genreRows(catalogue.movieCategories));
    // Scans the movie list once for each category. A movie whose categoryId matches no category is
    // never listed, and a category without movies still gets setMovies with an empty row list.
    for (const DemoCategory &category : catalogue.movieCategories) {
        QJsonArray rows;
        for (const DemoMovie &movie : catalogue.movies) {
            if (movie.categoryId != category.id)
                continue;
            // This path is both the row's cmd and the key that setLink maps to the stream address.
            const QString command = QStringLiteral("/media/%1.mpg").arg(movie.id);
            rows.append(QJsonObject{{"id", QString::number(movie.id)},
                                    {"name", movie.name},
                                    {"cmd", command},
                                    {"screenshot_uri", imageUrl(DemoCatalogue::posterSlug(movie.look.slug))},
                                    {"rating_imdb", movie.rating},
                                    {"description", movie.plot},
                                    {"year", movie.year.left(4)}});
            m_portal.setLink(command, QStringLiteral("ffmpeg ") + m_portalStreams.movieUrl(server, movie.id));
        }
        m_portal.setMovies(category.id, rows, 14, int(rows.size()));
    }
    // Requests for any other path, including the linked stream addresses, are answered by
    // m_portalStreams.
    m_portal.setOtherPaths([this](const RecordedRequest &request) { return m_portalStreams.answer(request); });
}

} // namespace zelto::demo
