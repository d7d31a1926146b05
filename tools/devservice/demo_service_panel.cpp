/*
 * Fills the fake panel from DemoCatalogue with the account info, the three category lists, the
 * live channels, the movies with their info records, and the series with episodes grouped by
 * season, each under the panel's action name. Pictures point to the service's /img addresses.
 * Requests outside these answers go to m_panelStreams, which plays the shelf's media under the
 * panel user's credentials.
 */
#include "demo_catalogue.h"
#include "demo_service.h"

#include <QJsonArray>

namespace zelto::demo {

namespace {

QJsonArray categoryRows(const QList<DemoCategory> &categories)
{
    QJsonArray rows;
    // Categories are flat: every row has parent_id 0.
    for (const DemoCategory &category : categories)
        rows.append(QJsonObject{{"category_id", category.id}, {"category_name", category.title}, {"parent_id", 0}});
    return rows;
}

// A duration as panels write it: "00:02:00".
QString clockText(int seconds)
{
    // Hours are not wrapped: 90 gives 00:01:30 and 3661 gives 01:01:01.
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void DemoService::seedPanel()
{
    const DemoCatalogue &catalogue = DemoCatalogue::content();
    // The expiry is 30 days ahead in whole Unix seconds, as text. max_connections repeats
    // xtreamScreens, the same limit line() gives the service's record of this line.
    const QString expiry = QString::number((nowMs() + 30LL * 24 * 3600 * 1000) / 1000);
    m_panel.setUserInfo({{"auth", 1},
                         {"status", "Active"},
                         {"username", m_credentials.panelUsername},
                         {"exp_date", expiry},
                         {"is_trial", "0"},
                         {"active_cons", "0"},
                         {"max_connections", QString::number(xtreamScreens)}});
    m_panel.setRows("get_live_categories", categoryRows(catalogue.liveCategories));
    m_panel.setRows("get_vod_categories", categoryRows(catalogue.movieCategories));
    m_panel.setRows("get_series_categories", categoryRows(catalogue.seriesCategories));

    QJsonArray channels;
    // A channel's id is both its number and its stream id, and guideId ties the row to the channel
    // ids of the guides.
    for (const DemoChannel &channel : catalogue.channels)
        channels.append(QJsonObject{{"num", channel.id},
                                    {"name", channel.name},
                                    {"stream_type", "live"},
                                    {"stream_id", channel.id},
                                    {"stream_icon", imageUrl(DemoCatalogue::logoSlug(channel))},
                                    {"epg_channel_id", channel.guideId},
                                    {"category_id", channel.categoryId},
                                    {"is_adult", "0"}});
    m_panel.setRows("get_live_streams", channels);

    QJsonArray movies;
    for (const DemoMovie &movie : catalogue.movies) {
        const QString poster = imageUrl(DemoCatalogue::posterSlug(movie.look.slug));
        // Each movie gets a list row and an info record keyed by its id as text, and both give the
        // same container extension as StreamPaths.
        movies.append(QJsonObject{{"num", movie.id},
                                  {"name", movie.name},
                                  {"stream_type", "movie"},
                                  {"stream_id", movie.id},
                                  {"stream_icon", poster},
                                  {"rating", movie.rating},
                                  {"category_id", movie.categoryId},
                                  {"container_extension", StreamPaths::videoExtension},
                                  {"is_adult", "0"}});
        const QJsonObject info{{"plot", movie.plot},
                               {"genre", movie.genre},
                               {"releasedate", movie.year},
                               {"duration", clockText(DemoCatalogue::movieSeconds)},
                               {"duration_secs", DemoCatalogue::movieSeconds},
                               {"cast", movie.cast},
                               {"director", movie.director},
                               {"movie_image", poster},
                               {"backdrop_path", QJsonArray{imageUrl(DemoCatalogue::backdropSlug(movie.look.slug))}},
                               {"youtube_trailer", ""},
                               {"rating", movie.rating}};
        m_panel.setInfo("get_vod_info", QString::number(movie.id),
                        {{"info", info},
                         {"movie_data", QJsonObject{{"stream_id", movie.id},
                                                    {"name", movie.name},
                                                    {"container_extension", StreamPaths::videoExtension}}}});
    }
    m_panel.setRows("get_vod_streams", movies);

    QJsonArray series;
    for (const DemoSeries &show : catalogue.series) {
        const QString poster = imageUrl(DemoCatalogue::posterSlug(show.look.slug));
        series.append(QJsonObject{{"num", show.id},
                                  {"name", show.name},
                                  {"series_id", show.id},
                                  {"cover", poster},
                                  {"plot", show.plot},
                                  {"genre", show.genre},
                                  {"releaseDate", show.year},
                                  {"rating", show.rating},
                                  {"category_id", show.categoryId},
                                  {"is_adult", "0"}});
        // Episodes are grouped under their season number as text. value() returns a copy, so each
        // season array is read, appended to and written back. For example, seasons 1, 1 and 2 give
        // key 1 with two entries and key 2 with one.
        QJsonObject seasons;
        for (const DemoEpisode &episode : show.episodes) {
            const QString key = QString::number(episode.season);
            QJsonArray season = seasons.value(key).toArray();
            // Episode ids go out as text, while episode_num and season stay numbers. Titles read
            // like Show - S01E02 - Name, with the numbers zero-padded to two digits.
            season.append(QJsonObject{
                {"id", QString::number(episode.id)},
                {"episode_num", episode.number},
                {"title", QStringLiteral("%1 - S%2E%3 - %4")
                              .arg(show.name)
                              .arg(episode.season, 2, 10, QLatin1Char('0'))
                              .arg(episode.number, 2, 10, QLatin1Char('0'))
                              .arg(episode.title)},
                {"container_extension", StreamPaths::videoExtension},
                {"season", episode.season},
                {"info", QJsonObject{{"movie_image", imageUrl(DemoCatalogue::posterSlug(episode.look.slug))},
                                     {"duration", clockText(DemoCatalogue::episodeSeconds)},
                                     {"duration_secs", DemoCatalogue::episodeSeconds},
                                     {"plot", episode.plot}}}});
            seasons.insert(key, season);
        }
        // Series carry no cast or director, so those fields stay empty strings.
        const QJsonObject info{{"name", show.name},
                               {"cover", poster},
                               {"plot", show.plot},
                               {"genre", show.genre},
                               {"releaseDate", show.year},
                               {"cast", ""},
                               {"director", ""},
                               {"rating", show.rating},
                               {"backdrop_path", QJsonArray{imageUrl(DemoCatalogue::backdropSlug(show.look.slug))}},
                               {"youtube_trailer", ""}};
        m_panel.setInfo("get_series_info", QString::number(show.id), {{"info", info}, {"episodes", seasons}});
    }
    m_panel.setRows("get_series", series);
    // Requests that the panel's rows and info records do not answer go to m_panelStreams, which
    // serves the shelf's media for the panel user and password.
    m_panel.server().setFallback([this](const RecordedRequest &request) { return m_panelStreams.answer(request); });
}

} // namespace zelto::demo
