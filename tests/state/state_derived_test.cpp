/*
 * Checks AppState's derived lists over a service line whose provider is a fake panel: continue
 * watching, For You picks, top channels, hero entries, clips, channel shots and search. Each test
 * puts profile data or featured content on the fake service and panel, starts watching, then reads
 * the derived list or its ItemListModel. Some tests hold or stall replies to check how concurrent
 * calls, timeouts, line changes and profile changes are handled, and guests and the user's own
 * lines get no service content.
 */
#include "state_fixture.h"

#include "fakes/panel/fake_panel.h"
#include "fakes/service/fake_service_replies.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

QJsonObject web(qint64 id, const QString &name, const QString &icon = {})
{
    // A stored item as the web data holds it, with empty rating and "mp4".
    return {{"id", id}, {"name", name}, {"icon", icon}, {"rating", ""}, {"ext", "mp4"}};
}

QJsonObject watched(const QString &word, qint64 id, const QString &category = {})
{
    // A history entry; "at" is always 1, so order comes from its place in the array.
    return {{"k", word}, {"id", id}, {"cid", category}, {"at", 1}};
}

QJsonObject position(qint64 at, bool finished = false)
{
    // An unfinished position is 600 of 1200 seconds, giving progress 0.5 and 10 minutes left; a
    // finished one has t 0 and the "x" mark.
    QJsonObject entry{{"t", finished ? 0 : 600}, {"d", 1200}, {"at", at}};
    if (finished)
        entry.insert("x", 1);
    return entry;
}

QJsonObject vodRow(qint64 id, const QString &name, const QString &rating, const QString &icon = "http://i/x.png")
{
    return {{"stream_id", id}, {"name", name}, {"stream_icon", icon}, {"rating", rating}};
}

QJsonObject liveRow(qint64 id, const QString &name, const QString &category)
{
    return {{"stream_id", id}, {"name", name}, {"stream_icon", ""}, {"category_id", category}};
}

QStringList keysOf(const QList<ContinueEntry> &entries)
{
    QStringList keys;
    // Appends "/episode" when the entry has an episode id, so series 10 at e5 reads
    // "series:10/e5".
    for (const ContinueEntry &entry : entries)
        keys << entry.item.key() + (entry.episodeId ? "/" + *entry.episodeId : QString());
    return keys;
}

QList<qint64> idsOf(const QList<Item> &items)
{
    QList<qint64> ids;
    for (const Item &item : items)
        ids << item.id;
    return ids;
}

// The state on a service line whose provider is a fake panel, with the profile's data and the
// featured content the tests give.
class StateDerivedTest : public StateTest
{
protected:
    StateDerivedTest()
    {
        profile = addProfile("Ayşe");
        panelLine = lineOn(panel);
        // Stored as "sub" so that every start uses the panel line.
        awaitTask(prefs->setInt("sub", panelLine));
    }

    qint64 lineOn(FakePanel &provider)
    {
        // A service line whose xtream server is the given panel, with the panel's credentials u
        // and p.
        return addServiceLine(
            {{"xtream", QJsonObject{{"server", provider.address()}, {"username", "u"}, {"password", "p"}}}});
    }
    QString key(const char *pattern) const { return QString::fromLatin1(pattern).arg(panelLine); }
    AppState &watchWith(const QJsonObject &data)
    {
        service.setProfileData(profile, data);
        // The data has to be on the service before the start loads it.
        return startWatching(profile);
    }
    void featureTop(const QJsonArray &groups, const QJsonObject &shots = {})
    {
        // Featured live content: groups of channel names for top channels, and shots by name.
        service.setWebExtra({{"live", QJsonObject{{"top", groups}, {"shots", shots}}}});
    }
    // The panel leaves both attempts of the action's first request unanswered...
    void stallTwice(const QString &action)
    {
        panel.script(action, ScriptedReply{.stall = true});
        panel.script(action, ScriptedReply{.stall = true});
    }
    // ... until each has timed out (25 s, a pause of 0.7 s, 40 s).
    void timeOutBothAttempts(const QString &action)
    {
        // Waits for the first attempt to be made before moving the clock, so the first timeout
        // counts from a sent request.
        ASSERT_TRUE(waitUntil([&] { return panel.count(action) == 1; }));
        clock.advance(25'000 + 700);
        ASSERT_TRUE(waitUntil([&] { return panel.count(action) == 2; }));
        clock.advance(40'000);
    }
    Subscription line(qint64 id) const
    {
        // The session's line with that id, or a default Subscription when none has it.
        for (const Subscription &held : state->session()->subscriptions)
            if (held.id == id)
                return held;
        return {};
    }

    FakePanel panel{"u", "p"};
    qint64 profile = 0;
    qint64 panelLine = 0;
};

TEST_F(StateDerivedTest, ContinueWatchingListsUnfinishedKnownTitlesOnce)
{
    // Vod 1 appears twice and one entry is not a map; the expected list has vod 1 once.
    AppState &app = watchWith({
        {key("pp_tvhist_%1"), QJsonArray{watched("vod", 1), watched("vod", 2), watched("vod", 3), watched("series", 10),
                                         watched("series", 11), watched("vod", 1), "not a map"}},
        {key("pp_pos_%1"), QJsonObject{{"movie:1", position(100)},
                                       {"movie:2", position(900, true)},
                                       {"movie:3", position(800)},
                                       {"movie:4", position(300)},
                                       {"movie:5", position(200)},
                                       {"movie:6", "not a map"}}},
        {key("pp_recent_%1_vod"), QJsonArray{web(1, "One"), web(2, "Two"), web(5, "Five")}},
        {key("pp_fav_%1_vod"), QJsonArray{web(4, "Four"), web(6, "Six")}},
        {key("pp_fav_%1_series"), QJsonArray{web(10, "Ten")}},
        {key("pp_recent_%1_series"), QJsonArray{web(11, "Eleven")}},
        {key("pp_last_%1_10"), QJsonObject{{"id", "e5"}}},
    });
    // 2 is finished, 3 is no longer kept, 11 has no last episode; the positions follow newest first.
    EXPECT_EQ(keysOf(app.continueWatching()), (QStringList{"movie:1", "series:10/e5", "movie:4", "movie:5"}));

    const ItemListModel &model = *app.continueWatchingModel();
    ASSERT_EQ(model.count(), 4);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, ItemListModel::NameRole), "One");
    // 600 of 1200 seconds gives 0.5, and (1200 − 600)/60 gives 10 minutes.
    EXPECT_DOUBLE_EQ(model.data(first, ItemListModel::ProgressRole).toDouble(), 0.5);
    EXPECT_EQ(model.data(first, ItemListModel::MinutesLeftRole).toLongLong(), 10);
    EXPECT_EQ(model.data(model.index(1), ItemListModel::EpisodeIdRole), "e5");
    // The entry's position key is that of the episode, "ep:e5".
    EXPECT_EQ(model.data(model.index(1), ItemListModel::PositionKeyRole), "ep:e5");
}

TEST_F(StateDerivedTest, ViewsBindToTheDerivedLists)
{
    AppState &app = watchWith({{key("pp_pos_%1"), QJsonObject{{"movie:1", position(100)}}},
                               {key("pp_recent_%1_vod"), QJsonArray{web(1, "One")}}});
    QQmlEngine engine;
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &more) { warnings += more; });
    QQmlComponent component(&engine);
    // Each delegate requires properties named like the model's roles, so a missing role would make
    // creation fail or warn.
    component.setData(R"(
import QtQml
Instantiator {
    required property QtObject appState
    readonly property bool channelsLoading: appState.topChannelsModel.loading
    readonly property int channelCount: appState.topChannelsModel.count
    model: appState.continueWatchingModel
    delegate: QtObject {
        required property string name
        required property string positionKey
        required property real progress
        required property int minutesLeft
    }
})",
                      QUrl(QStringLiteral("Bindings.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> view(
        component.createWithInitialProperties({{"appState", QVariant::fromValue<QObject *>(&app)}}));
    ASSERT_TRUE(view) << component.errorString().toStdString();
    // Instantiator makes one object per row of the continue model.
    ASSERT_EQ(view->property("count").toInt(), 1);
    QObject *card = nullptr;
    QMetaObject::invokeMethod(view.get(), "objectAt", Q_RETURN_ARG(QObject *, card), Q_ARG(int, 0));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->property("name").toString(), "One");
    EXPECT_EQ(card->property("positionKey").toString(), "movie:1");
    EXPECT_DOUBLE_EQ(card->property("progress").toDouble(), 0.5);
    EXPECT_EQ(card->property("minutesLeft").toInt(), 10);
    // Nothing asked for top channels, so their model is neither loading nor filled.
    EXPECT_FALSE(view->property("channelsLoading").toBool());
    EXPECT_EQ(view->property("channelCount").toInt(), 0);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.first().toString().toStdString();
}

TEST_F(StateDerivedTest, ContinueWatchingTakesTheTwentyNewestPositions)
{
    QJsonObject positions;
    QJsonArray recent;
    for (qint64 id = 1; id <= 25; ++id) {
        // Positions at 10 to 250, so the twenty newest are ids 25 down to 6.
        positions.insert(QStringLiteral("movie:%1").arg(id), position(id * 10));
        recent.append(web(id, QStringLiteral("Film %1").arg(id)));
    }
    AppState &app = watchWith({{key("pp_pos_%1"), positions}, {key("pp_recent_%1_vod"), recent}});
    const QList<ContinueEntry> entries = app.continueWatching();
    ASSERT_EQ(entries.size(), 20);
    EXPECT_EQ(entries.first().item.id, 25);
    EXPECT_EQ(entries.last().item.id, 6);
}

TEST_F(StateDerivedTest, ContinueModelFollowsTheDataAndKeepsItsRowsForNewProgress)
{
    AppState &app = watchWith({{key("pp_recent_%1_vod"), QJsonArray{web(1, "One")}}});
    ItemListModel &model = *app.continueWatchingModel();
    EXPECT_EQ(model.count(), 0);
    app.savePosition("movie:1", 600, 1200);
    // The model follows the data only after touch.
    app.touch();
    ASSERT_TRUE(waitUntil([&] { return model.count() == 1; }));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    app.savePosition("movie:1", 900, 1200);
    app.touch();
    // New progress on a kept row is one dataChanged with no reset; 900/1200 gives 0.75.
    ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }));
    EXPECT_EQ(resets.size(), 0);
    EXPECT_DOUBLE_EQ(model.data(model.index(0), ItemListModel::ProgressRole).toDouble(), 0.75);
}

TEST_F(StateDerivedTest, ForYouPicksTheBestRatedUnwatchedTitlesOfTheThreeBestCategories)
{
    // Scores: series 2 gets 1/(1/6+1) + 1/(2/6+1) = 1.607, vod 4 gets 0.6 + 0.545 = 1.145, vod
    // "TR | Aksiyon" 1.0, vod 3 0.667 and vod 5 (the entry at position 6) 0.5.
    const QJsonArray history{watched("vod", 100, "TR | Aksiyon"),
                             watched("series", 200, "2"),
                             watched("series", 201, "2"),
                             watched("vod", 300, "3"),
                             watched("vod", 400, "4"),
                             watched("vod", 401, "4"),
                             watched("vod", 500, "5"),
                             watched("live", 1, "9")};
    QJsonArray series;
    for (qint64 id = 1; id <= 12; ++id)
        series.append(QJsonObject{{"series_id", 2000 + id},
                                  {"name", "S"},
                                  {"cover", "http://i/s.png"},
                                  {"rating", QString::number(id % 4) + ",5"},
                                  {"category_id", "2"}});
    // Rated highest of its category but already watched, so left out.
    series.append(QJsonObject{
        {"series_id", 200}, {"name", "Seen"}, {"cover", "http://i/s.png"}, {"rating", "9"}, {"category_id", "2"}});
    panel.setRows("get_series", series);
    QJsonArray vod;
    for (qint64 id = 1; id <= 10; ++id) {
        QJsonObject row = vodRow(4000 + id, "F", "5");
        row.insert("category_id", "4");
        vod.append(row);
        // 1003's rating is not a number, and 1099 below is rated 10 but has no icon; neither is
        // picked.
        row = vodRow(1000 + id, "A", id == 3 ? "not a number" : QString::number(id));
        row.insert("category_id", "TR | Aksiyon");
        vod.append(row);
    }
    QJsonObject withoutIcon = vodRow(1099, "No picture", "10", "");
    withoutIcon.insert("category_id", "TR | Aksiyon");
    vod.append(withoutIcon);
    // Category 3 ranks fourth and is never listed.
    panel.setRows("get_vod_streams", vod);

    AppState &app = watchWith({{key("pp_tvhist_%1"), history}});
    const QList<Item> picks = awaitTask(app.forYou());
    // Up to ten titles of each of the three categories, with the list ending at 24, so only four
    // of the third fit.
    ASSERT_EQ(picks.size(), 24);
    // Series 2 first: ratings 3,5 before 2,5 before 1,5, equal ratings in their listed order.
    EXPECT_EQ(idsOf(picks.mid(0, 10)), (QList<qint64>{2003, 2007, 2011, 2002, 2006, 2010, 2001, 2005, 2009, 2004}));
    // Then vod 4, all rated alike, in their order; then the first four of "TR | Aksiyon".
    EXPECT_EQ(idsOf(picks.mid(10, 10)), (QList<qint64>{4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 4010}));
    // Highest rating first: 10, 9, 8, 7.
    EXPECT_EQ(idsOf(picks.mid(20)), (QList<qint64>{1010, 1009, 1008, 1007}));
    EXPECT_EQ(picks.first().kind, Kind::series);
    EXPECT_EQ(picks.last().kind, Kind::movie);
    for (const RecordedRequest &request : panel.requests())
        EXPECT_NE(request.queryValue("category_id"), "3");
}

TEST_F(StateDerivedTest, ForYouLeavesOutACategoryThatCannotBeListed)
{
    QJsonObject film = vodRow(11, "F", "7");
    film.insert("category_id", "1");
    panel.setRows("get_vod_streams", {film});
    panel.setRows("get_series", {QJsonObject{{"series_id", 21}, {"name", "S"}, {"cover", "http://i/s.png"}}});
    AppState &app = watchWith({{key("pp_tvhist_%1"), QJsonArray{watched("series", 5, "2"), watched("vod", 6, "1")}}});
    // Both attempts of the series listing stall, so that category fails.
    stallTwice("get_series");
    RunningTask<QList<Item>> picks(app.forYou());
    timeOutBothAttempts("get_series");
    // The series category ranks first yet is skipped, and the film of the other category remains.
    EXPECT_EQ(idsOf(picks.result()), QList<qint64>{11});
    EXPECT_EQ(panel.count("get_series"), 2);
}

TEST_F(StateDerivedTest, ForYouIsEmptyWithoutMoviesOrSeriesInTheHistory)
{
    AppState &app = watchWith({{key("pp_tvhist_%1"), QJsonArray{watched("live", 1, "3")}}});
    EXPECT_TRUE(awaitTask(app.forYou()).isEmpty());
    // With no movie or series in the history nothing is listed at all.
    EXPECT_EQ(panel.count("get_live_streams") + panel.count("get_vod_streams"), 0);
}

class StateTopChannelsTest : public StateDerivedTest
{
protected:
    StateTopChannelsTest()
    {
        // Category 1 is Turkish, 2 has a Turkish name without a prefix, and 3 is UK.
        panel.setRows("get_live_categories", {QJsonObject{{"category_id", "1"}, {"category_name", "TR | Ulusal"}},
                                              QJsonObject{{"category_id", "2"}, {"category_name", "Eğlence"}},
                                              QJsonObject{{"category_id", "3"}, {"category_name", "UK"}}});
        panel.setRows("get_live_streams", {liveRow(1, "Show TV", "2"), liveRow(2, "UK: Show TV FHD", "3"),
                                           liveRow(3, "TR: Show TV HD", "1"), liveRow(4, "Kanal D", "2"),
                                           liveRow(5, "TR: Kanal D", "1"), liveRow(6, "TRT 1", "2")});
        // Four groups of names; the first name that matches a channel picks from its group.
        featureTop({QJsonArray{"show tv"}, QJsonArray{"trt 1", "show tv"}, QJsonArray{"atv"}, QJsonArray{"kanal d"}},
                   {{"show tv", "http://shot/show.jpg"}});
    }
};

TEST_F(StateTopChannelsTest, OneChannelPerGroupScoredAsTurkishOfGoodQuality)
{
    AppState &app = startWatching(profile);
    RunningTask<QList<Item>> first(app.topChannels());
    RunningTask<QList<Item>> second(app.topChannels());
    // "show tv" counts for the first group only; "atv" has no channel.
    EXPECT_EQ(idsOf(first.result()), (QList<qint64>{3, 6, 5}));
    EXPECT_EQ(idsOf(second.result()), (QList<qint64>{3, 6, 5}));
    // Both concurrent calls share one listing.
    EXPECT_EQ(panel.count("get_live_streams"), 1);

    // Kept: even a source that must ask the panel again is not asked.
    app.catalog()->forceFresh();
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), (QList<qint64>{3, 6, 5}));
    EXPECT_EQ(panel.count("get_live_streams"), 1);
}

TEST_F(StateTopChannelsTest, TheOrderOfTheChannelListDoesNotDecide)
{
    // Even listed first, the TR channel wins over the plain "Show TV".
    panel.setRows("get_live_streams", {liveRow(3, "TR: Show TV HD", "1"), liveRow(1, "Show TV", "2")});
    AppState &app = startWatching(profile);
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), QList<qint64>{3});
}

TEST_F(StateTopChannelsTest, NoneForAChildrensProfileOrALineOfTheUsersOwn)
{
    // A profile marked kids gets no top channels.
    const qint64 kids = addProfile("Çocuk", {{"kids", true}});
    AppState &app = startWatching(kids);
    EXPECT_TRUE(awaitTask(app.topChannels()).isEmpty());

    FakePanel own("u", "p");
    own.setRows("get_live_streams", {liveRow(3, "TR: Show TV HD", "1")});
    const qint64 ownLine = service.addLine(
        account, {{"label", "Own"},
                  {"status", "active"},
                  {"ext", "xtream"},
                  {"xtream", QJsonObject{{"server", own.address()}, {"username", "u"}, {"password", "p"}}}});
    awaitTask(prefs->setInt("sub", ownLine));
    startWatching(profile);
    // The line is the user's own, which also gets none.
    ASSERT_TRUE(state->isExt());
    EXPECT_TRUE(awaitTask(state->topChannels()).isEmpty());
    // Neither panel is asked for its channels.
    EXPECT_EQ(panel.count("get_live_streams") + own.count("get_live_streams"), 0);
}

TEST_F(StateTopChannelsTest, AFailedChannelListGivesNoneAndIsAskedAgain)
{
    AppState &app = startWatching(profile);
    stallTwice("get_live_streams");
    RunningTask<QList<Item>> failing(app.topChannels());
    timeOutBothAttempts("get_live_streams");
    // Both attempts timed out, so the result is empty and is not kept.
    EXPECT_TRUE(failing.result().isEmpty());
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), (QList<qint64>{3, 6, 5}));
    // Two failed attempts plus the new successful one.
    EXPECT_EQ(panel.count("get_live_streams"), 3);
}

TEST_F(StateTopChannelsTest, NewFeaturedContentGivesNewTopChannels)
{
    AppState &app = startWatching(profile);
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), (QList<qint64>{3, 6, 5}));
    featureTop(QJsonArray{QJsonArray{"kanal d"}});
    // New featured groups make the next call compute afresh: "kanal d" gives channel 5.
    awaitTask(app.loadExtra());
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), QList<qint64>{5});
}

TEST_F(StateTopChannelsTest, AComputationStartedBeforeALineChangeDoesNotKeepItsList)
{
    FakePanel other("u", "p");
    other.setRows("get_live_streams", {liveRow(70, "Kanal D HD", "")});
    const qint64 otherLine = lineOn(other);
    AppState &app = startWatching(profile);
    ScriptedReply slow = ScriptedReply::json(R"([{"stream_id":3,"name":"TR: Show TV HD","category_id":"1"}])");
    // The panel keeps this answer until releaseHeld.
    slow.holdAfter = 0;
    panel.script("get_live_streams", slow);
    app.loadTopChannels();
    RunningTask<QList<Item>> started(app.topChannels());
    ASSERT_TRUE(waitUntil([&] { return panel.server().heldCount() == 1; }));
    // The line changes while the old line's listing is held.
    app.useSub(line(otherLine));
    panel.server().releaseHeld();
    // The caller gets the new line's list, and so does every later one.
    EXPECT_EQ(idsOf(started.result()), QList<qint64>{70});
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), QList<qint64>{70});
    ItemListModel &model = *app.topChannelsModel();
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.rowAt(0).item.id, 70);
    settle();
    EXPECT_EQ(idsOf(awaitTask(app.topChannels())), QList<qint64>{70});
}

TEST_F(StateTopChannelsTest, ModelShowsTheChannelsWithTheirShotsAndFollowsFeaturedContent)
{
    AppState &app = startWatching(profile);
    ItemListModel &model = *app.topChannelsModel();
    app.loadTopChannels();
    // loading is true at once after loadTopChannels and ends with three rows.
    EXPECT_TRUE(model.loading());
    ASSERT_TRUE(waitUntil([&] { return !model.loading(); }));
    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(model.data(model.index(0), ItemListModel::NameRole), "TR: Show TV HD");
    EXPECT_EQ(model.data(model.index(0), ItemListModel::ShotRole), "http://shot/show.jpg");
    // TRT 1's group starts with "trt 1", which has no shot.
    EXPECT_EQ(model.data(model.index(1), ItemListModel::ShotRole), "");

    featureTop(QJsonArray{QJsonArray{"kanal d"}});
    awaitTask(app.loadExtra());
    // New featured content refills the model with the single channel 5.
    ASSERT_TRUE(waitUntil([&] { return !model.loading() && model.count() == 1; }));
    EXPECT_EQ(model.data(model.index(0), ItemListModel::ItemIdRole).toLongLong(), 5);
}

TEST_F(StateDerivedTest, HeroEntriesFromTheServiceSkipThoseWithoutIdOrName)
{
    service.setWebExtra(
        {{"hero",
          QJsonArray{QJsonObject{{"k", "series"}, {"id", 7}, {"n", "Dizi"}, {"i", "http://i/7.jpg"}, {"r", "8.1"}},
                     QJsonObject{{"k", "vod"}, {"id", 8}}, QJsonObject{{"id", "9"}, {"n", "Text id"}},
                     QJsonObject{{"id", 10.7}, {"n", "Film"}}}}});
    AppState &app = startWatching(profile);
    const QList<Item> hero = app.heroFromServer();
    ASSERT_EQ(hero.size(), 2);
    EXPECT_EQ(hero.at(0), (Item{Kind::series, 7, "Dizi", "http://i/7.jpg", "8.1", "mp4", "", "__hero"}));
    // A missing kind gives a movie and id 10.7 becomes 10; hero items take "mp4" and the category
    // "__hero".
    EXPECT_EQ(hero.at(1), (Item{Kind::movie, 10, "Film", "", "", "mp4", "", "__hero"}));
}

TEST_F(StateDerivedTest, HeroEntryResolvesToTheSourcesItemWithItsIdAndName)
{
    panel.setRows("get_vod_streams",
                  {vodRow(5, "TR: Film Adı (2019)", "7"), vodRow(42, "Film Adı", "6", ""), vodRow(6, "Başka", "5")});
    AppState &app = startWatching(profile);
    const Item wanted{Kind::movie, 42, "[TR] Film Adı", "http://svc/42.jpg", "", "mp4", "", "__hero"};
    const Item sameId = awaitTask(app.resolveHero(wanted));
    EXPECT_EQ(sameId.id, 42);
    EXPECT_EQ(sameId.category, "");
    // The source row with id 42 has no icon, so the hero's icon stays.
    EXPECT_EQ(sameId.icon, "http://svc/42.jpg"); // the source has none

    Item otherId = wanted;
    otherId.id = 99;
    const Item sameName = awaitTask(app.resolveHero(otherId));
    // With no row for id 99, "[TR] Film Adı" matches the row named "TR: Film Adı (2019)", id 5,
    // and takes its icon.
    EXPECT_EQ(sameName.id, 5);
    EXPECT_EQ(sameName.icon, "http://i/x.png");

    Item unknown = wanted;
    unknown.name = "Yok";
    // Neither id nor name matches, so the item comes back as given.
    EXPECT_EQ(awaitTask(app.resolveHero(unknown)), unknown);

    Item own = wanted;
    own.category = "7";
    const int asked = panel.count("get_vod_streams");
    // An item whose category is not "__hero" is returned as it is without asking the panel.
    EXPECT_EQ(awaitTask(app.resolveHero(own)), own);
    EXPECT_EQ(panel.count("get_vod_streams"), asked);
}

TEST_F(StateDerivedTest, ClipIsAskedOncePerTitleForTheWholeRun)
{
    service.setClip("m", 42, "ready", "https://clips/42.mp4");
    AppState &app = startWatching(profile);
    const Item movie{Kind::movie, 42, "TR: Film (2019)", "", "", "mp4", "", "__hero"};
    RunningTask<std::optional<QString>> first(app.clipFor(movie));
    RunningTask<std::optional<QString>> second(app.clipFor(movie));
    // Two concurrent calls for one title share a single request.
    EXPECT_EQ(first.result(), "https://clips/42.mp4");
    EXPECT_EQ(second.result(), "https://clips/42.mp4");
    ASSERT_EQ(requests("/webtv/clip"), 1);
    // The name is sent without the prefix and year: "TR: Film (2019)" as "Film".
    EXPECT_EQ(service.requestsTo("/webtv/clip").first().queryValue("name"), "Film");

    const Item notReady{Kind::series, 7, "Dizi", "", "", "mp4", "", "__hero"};
    EXPECT_EQ(awaitTask(app.clipFor(notReady)), std::nullopt);
    // The missing clip is remembered, so asking again makes no request.
    EXPECT_EQ(awaitTask(app.clipFor(notReady)), std::nullopt);
    EXPECT_EQ(awaitTask(app.clipFor(Item{Kind::live, 3, "Kanal"})), std::nullopt);
    // A live item is never asked for: one request for the movie, one for the series.
    EXPECT_EQ(requests("/webtv/clip"), 2);
}

TEST_F(StateDerivedTest, ShotOfAChannelIsTheOneOfItsGroupsFirstKey)
{
    featureTop({QJsonArray{"atv", "atv avrupa"}, QJsonArray{"kanal d"}, QJsonArray{"star", "atv avrupa"}},
               {{"atv", "http://shot/atv.jpg"}, {"star", "http://shot/star.jpg"}});
    AppState &app = startWatching(profile);
    // "TR: ATV Avrupa HD" matches "atv avrupa" in the first and third groups; the first group's
    // first key "atv" gives the shot.
    EXPECT_EQ(app.shotOf(Item{Kind::live, 1, "TR: ATV Avrupa HD"}), "http://shot/atv.jpg");
    // Kanal D's group has no shot, and an unknown name matches no group.
    EXPECT_EQ(app.shotOf(Item{Kind::live, 2, "Kanal D"}), "");
    EXPECT_EQ(app.shotOf(Item{Kind::live, 3, "Bilinmeyen"}), "");
}

TEST_F(StateDerivedTest, SearchGivesServiceItemsInItsOrderAndNothingOnFailure)
{
    service.addSearchItem({{"kind", "series"}, {"id", 7}, {"name", "Kara Dizi"}, {"icon", "http://i/7.jpg"}});
    service.addSearchItem({{"kind", "vod"}, {"id", 0}, {"name", "Kara Yok"}});
    service.addSearchItem({{"id", 8}, {"name", "Kara Film"}, {"rating", "7.1"}});
    AppState &app = startWatching(profile);
    const QList<Item> found = awaitTask(app.searchIndex("kara"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0), (Item{Kind::series, 7, "Kara Dizi", "http://i/7.jpg", "", "mp4", "", "__hero"}));
    // The entry with id 0 is dropped, and one without a kind becomes a movie.
    EXPECT_EQ(found.at(1), (Item{Kind::movie, 8, "Kara Film", "", "7.1", "mp4", "", "__hero"}));

    // A 502 with a body that is not JSON gives an empty result.
    service.enqueue("GET", "/webtv/search", ScriptedReply::json("<html>", 502));
    EXPECT_TRUE(awaitTask(app.searchIndex("kara")).isEmpty());
}

TEST_F(StateDerivedTest, GuestsAndOwnLinesGetNoServiceContent)
{
    // A local line with id -1 plus the guest flag makes the start resume guest mode.
    storeLocalLines(
        {QJsonObject{{"id", -1},
                     {"label", "Mine"},
                     {"status", "active"},
                     {"ext", "xtream"},
                     {"xtream", QJsonObject{{"server", panel.address()}, {"username", "u"}, {"password", "p"}}}}});
    awaitTask(prefs->setBool("guest", true));
    service.setWebExtra({{"hero", QJsonArray{QJsonObject{{"id", 7}, {"n", "Film"}}}}});
    AppState &app = start();
    ASSERT_TRUE(app.guest());
    EXPECT_EQ(awaitTask(app.clipFor(Item{Kind::movie, 42, "Film"})), std::nullopt);
    EXPECT_TRUE(awaitTask(app.searchIndex("film")).isEmpty());
    EXPECT_TRUE(app.heroFromServer().isEmpty());
    EXPECT_EQ(app.shotOf(Item{Kind::live, 1, "ATV"}), "");
    // None of these calls reach the service.
    EXPECT_EQ(requests("/webtv/clip") + requests("/webtv/search") + requests("/webtv/extra"), 0);
}

TEST_F(StateDerivedTest, FeaturedContentForAProfileLeftMeanwhileIsDropped)
{
    const qint64 second = addProfile("Mehmet");
    service.setWebExtra({{"hero", QJsonArray{QJsonObject{{"id", 2}, {"n", "Second's"}}}}});
    AppState &app = startWatching(profile);
    ScriptedReply late = service_reply::ok(
        {{"hero", QJsonArray{QJsonObject{{"id", 1}, {"n", "First's"}}}}, {"adult", QJsonObject{{"on", true}}}});
    late.holdAfter = 0;
    service.enqueue("GET", "/webtv/extra", late);
    RunningTask<void> first(app.loadExtra());
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    // The profile changes while that answer is held.
    select(second);
    ASSERT_FALSE(first.finished());
    service.releaseHeld();
    first.result();
    settle();
    EXPECT_EQ(app.profileId(), second);
    // The late answer is dropped whole: adult content stays off and the hero is the second
    // profile's.
    EXPECT_FALSE(Catalog::adultAllowed);
    ASSERT_EQ(app.heroFromServer().size(), 1);
    EXPECT_EQ(app.heroFromServer().first().name, "Second's");
}

} // namespace
} // namespace zelto::testing
