/*
 * Builds the demo's M3U playlist and XMLTV guide addresses and serves both on the playlist server.
 * seedPlaylist registers two routes, and both first check that the username and password query
 * values equal the account's credentials. Every other path goes to m_playlistStreams. playlistText
 * rebuilds the playlist from the catalogue on each request: a header that points at the guide,
 * then one entry per channel, per movie and per episode, each with a stream address that
 * m_playlistStreams makes on the same server base.
 */
#include "demo_catalogue.h"
#include "demo_service.h"

#include <QUrl>

namespace zelto::demo {

namespace {

// Percent-encodes both values so a credential holding "&" or "=" cannot split into extra query
// fields; for example, a password "a&b" is sent as "a%26b".
QString query(const QString &username, const QString &password)
{
    return QStringLiteral("username=%1&password=%2")
        .arg(QString::fromUtf8(QUrl::toPercentEncoding(username)),
             QString::fromUtf8(QUrl::toPercentEncoding(password)));
}

// Builds one extended M3U entry: the #EXTINF line with duration -1, the attributes, the display
// name after the comma, and then the stream address on its own line.
QString entry(const QString &attributes, const QString &name, const QString &address)
{
    return QStringLiteral("#EXTINF:-1 %1,%2\n%3\n").arg(attributes, name, address);
}

} // namespace

// Addressed the way providers hand out playlists: the account's credentials in the query.
QString DemoService::playlistUrl() const
{
    // The type and output values are fixed text; the /get.php route checks only username and
    // password.
    return m_playlists.baseUrl().toString() + QStringLiteral("/get.php?") +
           query(m_credentials.playlistUsername, m_credentials.playlistPassword) +
           QStringLiteral("&type=m3u_plus&output=m3u8");
}

// The guide address uses the same base and the same encoded credentials, and playlistText puts it
// in the header's url-tvg.
QString DemoService::guideUrl() const
{
    return m_playlists.baseUrl().toString() + QStringLiteral("/xmltv.php?") +
           query(m_credentials.playlistUsername, m_credentials.playlistPassword);
}

void DemoService::seedPlaylist()
{
    // Compares both values exactly with the account's. Any mismatch answers 401 "unauthorized"
    // without calling body, so the playlist or guide is only built after both match.
    const auto forTheAccount = [this](const RecordedRequest &request, auto body) {
        if (request.queryValue(QStringLiteral("username")) != m_credentials.playlistUsername ||
            request.queryValue(QStringLiteral("password")) != m_credentials.playlistPassword)
            return ScriptedReply::text("unauthorized", 401);
        return body();
    };
    m_playlists.route("GET", "/get.php", [this, forTheAccount](const RecordedRequest &request) {
        return forTheAccount(request,
                             [this] { return ScriptedReply::text(playlistText().toUtf8(), 200, "audio/x-mpegurl"); });
    });
    // The guide as gzip bytes without a Content-Encoding, as many providers send it.
    m_playlists.route("GET", "/xmltv.php", [this, forTheAccount](const RecordedRequest &request) {
        return forTheAccount(request, [this] {
            return ScriptedReply::text(testing::FakePlaylistServer::gzip(guideDocument()), 200,
                                       "application/octet-stream");
        });
    });
    // Paths that match neither route, such as the stream addresses in the entries, are answered by
    // m_playlistStreams.
    m_playlists.setFallback([this](const RecordedRequest &request) { return m_playlistStreams.answer(request); });
}

QString DemoService::playlistText() const
{
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    const QString server = m_playlists.baseUrl().toString();
    // Searches the categories in order and returns the first matching title. An unknown category
    // id gives an empty title, which becomes group-title="".
    const auto groupOf = [](const QList<DemoCategory> &categories, const QString &id) {
        for (const DemoCategory &category : categories)
            if (category.id == id)
                return category.title;
        return QString();
    };
    // The header carries the guide address together with the credentials, so a player can find the
    // guide from the playlist alone.
    QString text = QStringLiteral("#EXTM3U url-tvg=\"%1\"\n").arg(guideUrl());
    for (const DemoChannel &channel : catalogue.channels)
        text += entry(QStringLiteral("tvg-id=\"%1\" tvg-name=\"%2\" tvg-logo=\"%3\" group-title=\"%4\"")
                          .arg(channel.guideId, channel.name, imageUrl(DemoCatalogue::logoSlug(channel)),
                               groupOf(catalogue.liveCategories, channel.categoryId)),
                      channel.name, m_playlistStreams.liveUrl(server, channel.id));
    // Names each movie as "Name (year)" from the first four characters of year; for example,
    // "2019-05-01" gives "(2019)".
    for (const DemoMovie &movie : catalogue.movies)
        text += entry(QStringLiteral("tvg-logo=\"%1\" group-title=\"%2\"")
                          .arg(imageUrl(DemoCatalogue::posterSlug(movie.look.slug)),
                               groupOf(catalogue.movieCategories, movie.categoryId)),
                      QStringLiteral("%1 (%2)").arg(movie.name, movie.year.left(4)),
                      m_playlistStreams.movieUrl(server, movie.id));
    // Adds one entry per episode, with the series poster and category. Season and number are
    // padded to two digits, so season 1, episode 3 gives "Name S01E03".
    for (const DemoSeries &series : catalogue.series)
        for (const DemoEpisode &episode : series.episodes)
            text += entry(QStringLiteral("tvg-logo=\"%1\" group-title=\"%2\"")
                              .arg(imageUrl(DemoCatalogue::posterSlug(series.look.slug)),
                                   groupOf(catalogue.seriesCategories, series.categoryId)),
                          QStringLiteral("%1 S%2E%3")
                              .arg(series.name)
                              .arg(episode.season, 2, 10, QLatin1Char('0'))
                              .arg(episode.number, 2, 10, QLatin1Char('0')),
                          m_playlistStreams.episodeUrl(server, episode.id));
    return text;
}

} // namespace zelto::demo
