/*
 * Builds the browse screen test around a fake Xtream panel: one profile and one service line
 * pointing at that panel, with the line's id stored under "sub". Every category and stream action
 * answers with an empty list until tests add their own. Helpers build panel-shaped rows with ids
 * counted per kind. addCategory keeps a running list of categories and titles for each kind and
 * sends the whole list back to the panel on every call. SetUp and TearDown install and remove a
 * preview player factory that records each fake player it makes, and openTab installs the app
 * scope before loading BrowseTab.qml.
 */
#include "browse_fixture.h"
#include "common/wait_for.h"

#include "common/picture_route.h"
#include "ui/root/app_scope.h"

#include <QTest>

namespace zelto::testing {

namespace {

// The values of the panel's "action" query for movie and series categories and streams.
const QString movieCategories = QStringLiteral("get_vod_categories");
const QString movieStreams = QStringLiteral("get_vod_streams");
const QString seriesCategories = QStringLiteral("get_series_categories");
const QString seriesStreams = QStringLiteral("get_series");

} // namespace

BrowseScreenTest::BrowseScreenTest(bool tv) : ScreensOnStateTest(tv, QStringLiteral(ZELTO_SCREENSHOTS))
{
    profile = addProfile(QStringLiteral("Ayşe"));
    const qint64 line =
        addServiceLine({{"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}});
    awaitTask(prefs->setInt(QStringLiteral("sub"), line));
    // Setting all four to empty lists means a browse tab loaded before any addCategory sees empty
    // catalogs.
    for (const QString &action : {movieCategories, movieStreams, seriesCategories, seriesStreams})
        panel.setRows(action, {});
}

void BrowseScreenTest::SetUp()
{
    ScreensOnStateTest::SetUp();
    // The bool is ignored. The fixture keeps only a raw pointer, while the player itself is owned
    // by whoever the factory hands it to.
    PreviewPlayer::setFactory([this](bool) {
        auto made = std::make_unique<FakePreviewPlayer>();
        m_previews.push_back(made.get());
        return made;
    });
}

void BrowseScreenTest::TearDown()
{
    ScreensOnStateTest::TearDown();
    // The base teardown runs first, and only then is the factory cleared.
    PreviewPlayer::setFactory({});
}

QJsonObject BrowseScreenTest::movie(const QString &name, const QString &rating, const QString &icon)
{
    // Ids start at 1 for each kind on its own, so the first movie and the first series both get id
    // 1.
    const qint64 id = ++m_lastIds[Kind::movie];
    return {
        {"stream_id", id}, {"name", name}, {"stream_icon", icon}, {"rating", rating}, {"container_extension", "mkv"}};
}

QJsonObject BrowseScreenTest::series(const QString &name, const QString &rating, const QString &icon)
{
    const qint64 id = ++m_lastIds[Kind::series];
    return {{"series_id", id}, {"name", name}, {"cover", icon}, {"rating", rating}};
}

void BrowseScreenTest::addCategory(Kind kind, const QString &id, const QString &title, const QList<QJsonObject> &titles)
{
    m_categories[kind].append(QJsonObject{{"category_id", id}, {"category_name", title}});
    // row is a copy, so the caller's list is left as it was while each stored row gains the
    // category's id.
    for (QJsonObject row : titles) {
        row.insert(QStringLiteral("category_id"), id);
        m_titles[kind].append(row);
    }
    const bool movies = kind == Kind::movie;
    // The whole accumulated list is re-sent, so after two calls for movies the panel serves both
    // categories and all of their titles.
    panel.setRows(movies ? movieCategories : seriesCategories, m_categories[kind]);
    panel.setRows(movies ? movieStreams : seriesStreams, m_titles[kind]);
}

void BrowseScreenTest::setMovieInfo(qint64 id, const QJsonObject &info)
{
    // The id is sent as a string, and the details are wrapped under "info", with episodes beside
    // it for series.
    panel.setInfo(QStringLiteral("get_vod_info"), QString::number(id), {{"info", info}});
}

void BrowseScreenTest::setSeriesInfo(qint64 id, const QJsonObject &info, const QJsonObject &episodes)
{
    panel.setInfo(QStringLiteral("get_series_info"), QString::number(id), {{"info", info}, {"episodes", episodes}});
}

QJsonObject BrowseScreenTest::episode(const QString &id, int number, const QString &title)
{
    return {{"id", id},
            {"episode_num", number},
            {"title", title},
            {"container_extension", "mp4"},
            {"info", QJsonObject{{"duration", "00:42:00"}, {"plot", "Episode plot " + QString::number(number)}}}};
}

void BrowseScreenTest::feature(const QJsonArray &hero, const QJsonArray &topChannels)
{
    QJsonObject extra{{"hero", hero}};
    // The live section is added only when there are top channels; otherwise the extra holds the
    // hero list alone.
    if (!topChannels.isEmpty())
        extra.insert(QStringLiteral("live"), QJsonObject{{"top", topChannels}});
    service.setWebExtra(extra);
}

void BrowseScreenTest::addChannels(const QStringList &names)
{
    QJsonArray streams;
    for (const QString &name : names)
        streams.append(QJsonObject{{"stream_id", streams.size() + 1}, {"name", name}, {"category_id", "1"}});
    panel.setRows(QStringLiteral("get_live_categories"),
                  {QJsonObject{{"category_id", "1"}, {"category_name", "Ulusal"}}});
    panel.setRows(QStringLiteral("get_live_streams"), streams);
}

QString BrowseScreenTest::picture(const QByteArray &path, const QColor &colour)
{
    // The picture is served by the panel at 320×480, and the full address is returned for use as
    // an icon.
    routePicture(panel.server(), path, colour, {320, 480});
    return panel.address() + QString::fromLatin1(path);
}

QQuickItem *BrowseScreenTest::openTab(int kind, QSize size)
{
    AppState &app = startWatching(profile);
    // The app scope is installed before the tab is loaded, since BrowseTab.qml is built against
    // it.
    AppScope::install(&app);
    QQuickItem *tab = screen().loadScreen(QStringLiteral("screens/browse/BrowseTab.qml"), {{"kind", kind}});
    EXPECT_TRUE(tab);
    // The window is resized only when the wanted size differs from its current one.
    if (size != screen().window().size())
        screen().resize(size);
    return tab;
}

int BrowseScreenTest::categoryRequests(Kind kind, const QString &categoryId) const
{
    const QString action = kind == Kind::movie ? movieStreams : seriesStreams;
    int count = 0;
    // Only requests that match both the streams action for the kind and the category id are
    // counted.
    for (const RecordedRequest &request : panel.requests())
        if (request.queryValue(QStringLiteral("action")) == action &&
            request.queryValue(QStringLiteral("category_id")) == categoryId)
            ++count;
    return count;
}

} // namespace zelto::testing
