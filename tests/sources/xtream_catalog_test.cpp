/*
 * Runs a Catalog built for an Xtream panel against the fake panel of the PanelTest fixture. The
 * fixture serves rows, info objects, guides or scripted replies for each action and records every
 * request. Each test sets the panel's answers, runs a source task to its end with awaitTask, and
 * then compares the parsed records and the recorded queries. The static flags
 * Catalog::adultAllowed and Catalog::adultSet and the per-source kidsOnly flag decide which
 * categories and items survive filtering. Several tests change these flags midway, so the order of
 * steps within a test matters.
 */
#include "common/event_bound.h"
#include "common/event_queue.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "panel_fixture.h"

#include <QJsonDocument>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Both helpers parse a literal; JSON that does not parse gives an empty array or object.
QJsonArray rows(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

using XtreamSource = PanelTest;

} // namespace

TEST_F(XtreamSource, RequestsCarryAccountActionAndUserAgentInOrder)
{
    panel->setRows("get_live_streams", rows(R"([{"stream_id":1,"name":"A","category_id":"5"}])"));
    const auto items = awaitTask(source->items(Kind::live, "5"));
    ASSERT_EQ(items.size(), 1);
    const RecordedRequest request = panel->requests().value(0);
    EXPECT_EQ(request.method, "GET");
    // The account comes first, then the action, then the filter. The space in the user name is
    // sent as '+', and the '@' and '+' in the password are percent-encoded.
    EXPECT_EQ(request.rawQuery, "username=user+one&password=p%40ss%2Bword&action=get_live_streams&category_id=5");
    EXPECT_EQ(request.header("User-Agent"), "IPTVSmartersPlayer");
}

TEST_F(XtreamSource, CategoriesDropEmptyAndFilteredTitles)
{
    // Category 2 has an empty title and the bare 5 is not an object, so neither is ever kept. The
    // numeric category_id 3 is accepted, as its title appears once adult content is allowed.
    const char *answer = R"([{"category_id":"1","category_name":"Haber"},{"category_id":"2","category_name":""},
        {"category_id":3,"category_name":"XXX Gece"},{"category_id":"4","category_name":"Çocuk"}, 5])";
    for (const char *action : {"get_live_categories", "get_vod_categories", "get_series_categories"})
        panel->setRows(action, rows(answer));
    const auto live = awaitTask(source->categories(Kind::live));
    EXPECT_EQ(titlesOf(live), QStringList({"Haber", "Çocuk"}));
    // The kept row still carries id "4", so ids are taken from the rows and are not renumbered
    // after filtering.
    EXPECT_EQ(live.value(1).id, "4");
    Catalog::adultAllowed = true;
    EXPECT_EQ(titlesOf(awaitTask(source->categories(Kind::movie))), QStringList({"Haber", "XXX Gece", "Çocuk"}));
    source->kidsOnly = true;
    // kidsOnly narrows the list to "Çocuk" alone, even while adultAllowed is true.
    EXPECT_EQ(titlesOf(awaitTask(source->categories(Kind::series))), QStringList({"Çocuk"}));
}

TEST_F(XtreamSource, ItemsOfACategory)
{
    panel->setRows("get_live_streams", rows(R"([
        {"stream_id":"11","name":"XXX TV","stream_icon":"http://i/1.png","category_id":"7","is_adult":"1"},
        {"stream_id":"abc","name":"Bad id","category_id":"7"},
        {"stream_id":"0","name":"Zero","category_id":"7"}])"));
    panel->setRows("get_vod_streams", rows(R"([
        {"stream_id":21,"name":"Film","stream_icon":"ftp://x","rating":7.5,"container_extension":"mkv","category_id":"7"},
        {"stream_id":22,"name":"Gece","container_extension":"","category_id":"7","is_adult":"1"},
        {"stream_id":23,"name":"Erotik Film","category_id":"7"},
        {"stream_id":24,"name":"Other","category_id":"8"}])"));
    panel->setRows("get_series", rows(R"([
        {"series_id":31,"name":"Dizi","cover":"https://c/1.jpg","rating":"8","plot":"P","category_id":"7"},
        {"series_id":32,"name":"Gizli","category_id":"7","is_adult":1}])"));

    // The live listing of a category keeps the is_adult row. It drops only the rows whose id reads
    // as "abc" or 0.
    EXPECT_EQ(awaitTask(source->items(Kind::live, "7")),
              QList<Item>({{Kind::live, 11, "XXX TV", "http://i/1.png", "", "mp4", "", "7"}}));
    // For movies, the row with is_adult, the row matched by its title and the row of category 8
    // are all left out. The ftp icon is dropped and the numeric rating becomes "7.5".
    EXPECT_EQ(awaitTask(source->items(Kind::movie, "7")),
              QList<Item>({{Kind::movie, 21, "Film", "", "7.5", "mkv", "", "7"}}));
    // For series, the cover becomes the icon and the plot is kept, while the row with is_adult is
    // left out.
    EXPECT_EQ(awaitTask(source->items(Kind::series, "7")),
              QList<Item>({{Kind::series, 31, "Dizi", "https://c/1.jpg", "8", "mp4", "P", "7"}}));

    Catalog::adultAllowed = true;
    // The check runs again on a fresh source from newSource(), with adultAllowed now set.
    auto fresh = newSource();
    EXPECT_EQ(namesOf(awaitTask(fresh->items(Kind::movie, "7"))), QStringList({"Film", "Gece", "Erotik Film"}));
    // The empty container_extension of "Gece" falls back to "mp4".
    EXPECT_EQ(awaitTask(fresh->items(Kind::movie, "7")).value(1).ext, "mp4");
    EXPECT_EQ(namesOf(awaitTask(fresh->items(Kind::series, "7"))), QStringList({"Dizi", "Gizli"}));
}

TEST_F(XtreamSource, AllLiveHidesAdultRowsUnlessAllowedOutsideChildrensProfiles)
{
    panel->setRows("get_live_streams", rows(R"([
        {"stream_id":1,"name":"Haber","category_id":"3"},
        {"stream_id":2,"name":"Gece","category_id":"3","is_adult":"1"},
        {"stream_id":3,"name":"Adult Swim","category_id":"4"},
        {"stream_id":-4,"name":"Negative","category_id":"4"}])"));
    Catalog::adultSet = {QStringLiteral("m:haber")}; // the title list is not consulted here
    struct Case {
        bool allowed;
        bool kidsOnly;
        QStringList names;
    };
    // Rows hidden as adult, whether by the is_adult flag or by the "Adult Swim" title, appear only
    // when adultAllowed is true and kidsOnly is false. The row with a negative id is dropped in
    // every case.
    const Case cases[] = {{false, false, {"Haber"}},
                          {true, true, {"Haber"}},
                          {true, false, {"Haber", "Gece", "Adult Swim"}},
                          {false, true, {"Haber"}}};
    for (const Case &c : cases) {
        Catalog::adultAllowed = c.allowed;
        source->kidsOnly = c.kidsOnly;
        const auto items = awaitTask(source->allLive());
        EXPECT_EQ(namesOf(items), c.names) << c.allowed << c.kidsOnly;
        // The first row is "Haber" in every case and keeps its category "3".
        EXPECT_EQ(items.value(0).category, "3");
    }
}

TEST_F(XtreamSource, AllOfIsUnfiltered)
{
    // allOf applies no adult filtering, but the row whose id reads "x" is still dropped.
    panel->setRows("get_vod_streams", rows(R"([
        {"stream_id":5,"name":"XXX","rating":"6","container_extension":"avi","category_id":"9","is_adult":"1"},
        {"stream_id":"x","name":"Bad"}])"));
    panel->setRows("get_series",
                   rows(R"([{"series_id":6,"name":"S","cover":"http://c","plot":"p","category_id":"2"}])"));
    EXPECT_EQ(awaitTask(source->allOf(Kind::movie)), QList<Item>({{Kind::movie, 5, "XXX", "", "6", "avi", "", "9"}}));
    // Asking for all live items returns the same movie rows, now marked as live.
    EXPECT_EQ(awaitTask(source->allOf(Kind::live)), QList<Item>({{Kind::live, 5, "XXX", "", "6", "avi", "", "9"}}));
    EXPECT_EQ(awaitTask(source->allOf(Kind::series)),
              QList<Item>({{Kind::series, 6, "S", "http://c", "", "mp4", "p", "2"}}));
    EXPECT_EQ(panel->count("get_vod_streams"), 1); // live and movie share the answer
}

TEST_F(XtreamSource, MovieDetails)
{
    struct Case {
        const char *info;
        Details expected;
    };
    // Details fields in order: plot, genre, year, duration, cast, director, backdrop, trailer,
    // episodes. Other key names are read too: description for plot, release_date, and actors for
    // cast. backdrop_path may be an array, whose first element is used (an empty array gives
    // nothing), or a plain string. An info value that is not an object gives default Details.
    const Case cases[] = {
        {R"({"info":{"plot":"P","genre":"G","releasedate":"2019-05-01","duration":"01:40:00","cast":"C",
             "director":"D","backdrop_path":["http://a/b.jpg"],"youtube_trailer":"yt1"}})",
         {"P", "G", "2019", "01:40:00", "C", "D", "http://a/b.jpg", "yt1", {}}},
        {R"({"info":{"description":"Desc","release_date":"99","actors":"A","backdrop_path":"https://b/c.jpg"}})",
         {"Desc", "", "99", "", "A", "", "https://b/c.jpg", "", {}}},
        {R"({"info":{"backdrop_path":[],"releasedate":" 2019"}})", {"", "", "201", "", "", "", "", "", {}}},
        {R"({"info":[1]})", {}},
    };
    // Each case is stored under its own id, 1, 2, 3 and 4, so the details of one case cannot come
    // from another.
    int id = 0;
    for (const Case &c : cases) {
        panel->setInfo("get_vod_info", QString::number(++id), object(c.info));
        EXPECT_EQ(awaitTask(source->details(Item{Kind::movie, id})), c.expected) << c.info;
    }
    EXPECT_EQ(panel->requests().value(0).queryValue("vod_id"), "1");
}

TEST_F(XtreamSource, SeriesDetailsWithEpisodesAsArraysOrObjects)
{
    // Episode fields in order: id, title, ext, image, duration, plot, number.
    const Episode first{"101", "E1", "mkv", "http://m/1.jpg", "45", "p1", 1};
    const Episode second{"102", "E2", "mp4", "http://c/2.jpg", "", "", 2};
    const Episode third{"201", "E3", "mp4", "", "", "", 0};
    const QMap<QString, QList<Episode>> episodes{{"1", {first, second}}, {"2", {third}}};
    // Seasons hold episodes either as an array or as an object whose keys are ignored. Episodes
    // are sorted by episode_num, with a missing number read as 0. movie_image is preferred over
    // cover_big, and a missing container_extension gives "mp4". The bare 7 and the info that is
    // only a string are skipped. The year is also read from the camel-case releaseDate.
    const char *asArrays = R"({"info":{"plot":"P","releaseDate":"2021-01-01","youtube_trailer":"t"},"episodes":{
        "1":[{"id":"102","title":"E2","episode_num":"2","info":{"cover_big":"http://c/2.jpg"}},
             {"id":"101","title":"E1","container_extension":"mkv","episode_num":1,
              "info":{"movie_image":"http://m/1.jpg","cover_big":"http://c/1.jpg","duration":"45","plot":"p1"}}],
        "2":[{"id":201,"title":"E3","info":"none"}, 7]}})";
    const char *asObjects = R"({"info":{"plot":"P","releaseDate":"2021-01-01","youtube_trailer":"t"},"episodes":{
        "1":{"a":{"id":"102","title":"E2","episode_num":"2","info":{"cover_big":"http://c/2.jpg"}},
             "b":{"id":"101","title":"E1","container_extension":"mkv","episode_num":1,
                  "info":{"movie_image":"http://m/1.jpg","duration":"45","plot":"p1"}}},
        "2":{"c":{"id":201,"title":"E3"}}}})";
    panel->setInfo("get_series_info", "1", object(asArrays));
    panel->setInfo("get_series_info", "2", object(asObjects));
    // Both forms must give the same Details.
    for (qint64 id : {1, 2}) {
        const Details details = awaitTask(source->details(Item{Kind::series, id}));
        EXPECT_EQ(details.plot, "P");
        EXPECT_EQ(details.year, "2021");
        EXPECT_EQ(details.trailer, "t");
        EXPECT_EQ(details.episodes, episodes) << id;
    }
    EXPECT_EQ(panel->requests().value(0).queryValue("series_id"), "1");
}

TEST_F(XtreamSource, ShortGuideTextsAndTimes)
{
    // The texts arrive encoded, and the source decodes them, as the expected values show. Times
    // may be strings or numbers; a time that is missing or does not parse gives epoch 0. The bare
    // string entry is skipped.
    panel->setGuide("41", rows(R"([
        {"title":"SGFiZXJsZXI=","description":"R8O8bmRlbQ==","start_timestamp":"1700000000","stop_timestamp":1700003600},
        {"title":"News","description":"Spor","start_timestamp":"x"},
        {"title":"w6fDtg","description":"_-8"},
        "skip"])"));
    const auto programmes = awaitTask(source->epg(41));
    ASSERT_EQ(programmes.size(), 3);
    EXPECT_EQ(programmes[0], (Programme{"Haberler", "Gündem", QDateTime::fromSecsSinceEpoch(1700000000),
                                        QDateTime::fromSecsSinceEpoch(1700003600)}));
    EXPECT_EQ(programmes[1],
              (Programme{"News", "Spor", QDateTime::fromSecsSinceEpoch(0), QDateTime::fromSecsSinceEpoch(0)}));
    EXPECT_EQ(programmes[2].title, "çö");
    EXPECT_EQ(programmes[2].description, "_-8"); // decodes to bytes that are no UTF-8
    const RecordedRequest request = panel->requests().value(0);
    // The short guide request asks for at most 6 entries.
    EXPECT_EQ(request.rawQuery, "username=user+one&password=p%40ss%2Bword&action=get_short_epg&stream_id=41&limit=6");

    // When epg_listings is not an array, the result is empty rather than a failure.
    panel->script("get_short_epg", ScriptedReply::json(R"({"epg_listings":{"a":1}})"));
    EXPECT_TRUE(awaitTask(source->epg(41)).isEmpty());
}

TEST_F(XtreamSource, LineStatus)
{
    struct Case {
        ScriptedReply reply;
        std::optional<QVariantMap> expected;
    };
    // Numeric strings in user_info become qint64 values.
    const QVariantMap active{{"status", "Active"}, {"max_connections", qint64(2)}, {"exp_date", qint64(1800000000)}};
    // auth counts only as 1 or "1", so 1.0 reads as Invalid. A missing status gives "Unknown", and
    // a null exp_date gives a null QVariant. A JSON body without user_info gives "Unknown" with
    // the HTTP code as the error, even for code 500. A body that is not JSON gives nullopt.
    const Case cases[] = {
        {ScriptedReply::json(
             R"({"user_info":{"auth":1,"status":"Active","max_connections":"2","exp_date":"1800000000"}})"),
         active},
        {ScriptedReply::json(R"({"user_info":{"auth":"1","exp_date":null}})"),
         QVariantMap{{"status", "Unknown"}, {"max_connections", QVariant()}, {"exp_date", QVariant()}}},
        {ScriptedReply::json(R"({"user_info":{"auth":0}})"), QVariantMap{{"status", "Invalid"}}},
        {ScriptedReply::json(R"({"user_info":{"auth":1.0}})"), QVariantMap{{"status", "Invalid"}}},
        {ScriptedReply::json("[]"), QVariantMap{{"status", "Unknown"}, {"error", "HTTP 200"}}},
        {ScriptedReply::json("{}", 500), QVariantMap{{"status", "Unknown"}, {"error", "HTTP 500"}}},
        {ScriptedReply::text("<html>", 502), std::nullopt},
    };
    for (const Case &c : cases) {
        // An empty action scripts the reply for the status request, which carries no action.
        panel->script("", c.reply);
        EXPECT_EQ(awaitTask(source->lineStatus()), c.expected) << c.reply.body.toStdString();
    }
    const RecordedRequest request = panel->requests().value(0);
    EXPECT_EQ(request.rawQuery, "username=user+one&password=p%40ss%2Bword");
    EXPECT_EQ(request.header("User-Agent"), "IPTVSmartersPlayer");

    // A wrong password reads as Invalid, while a port that cannot be reached gives nullopt.
    auto stranger = std::make_unique<Catalog>(Catalog::Xtream{panel->address(), panelUser, "wrong"});
    EXPECT_EQ(awaitTask(stranger->lineStatus()), (QVariantMap{{"status", "Invalid"}}));
    auto unreachable = std::make_unique<Catalog>(Catalog::Xtream{"http://127.0.0.1:1", panelUser, panelPassword});
    EXPECT_EQ(awaitTask(unreachable->lineStatus()), std::nullopt);
}

TEST_F(XtreamSource, StreamAddressesEncodeTheAccount)
{
    const QString server = panel->address();
    // In paths the space is encoded as %20 rather than '+', and live streams always end in .m3u8.
    EXPECT_EQ(source->liveUrl(41), server + "/live/user%20one/p%40ss%2Bword/41.m3u8");
    EXPECT_EQ(source->movieUrl(42, "mkv"), server + "/movie/user%20one/p%40ss%2Bword/42.mkv");
    EXPECT_EQ(source->episodeUrl("7", "mp4"), server + "/series/user%20one/p%40ss%2Bword/7.mp4");
    // Slashes and question marks in the episode id and extension are percent-encoded, which keeps
    // them inside the last path segment.
    EXPECT_EQ(source->episodeUrl("../7", "mp4?x"), server + "/series/user%20one/p%40ss%2Bword/..%2F7.mp4%3Fx");
    // resolve returns the address unchanged.
    EXPECT_EQ(awaitTask(source->resolve("http://x/y.ts")), "http://x/y.ts");
}

TEST_F(XtreamSource, WrongAccountFailsWithTheStatusOnly)
{
    // The fake clock drives the retry timer, so the pause only passes when the clock is advanced.
    FakeClock clock;
    auto stranger = std::make_unique<Catalog>(Catalog::Xtream{panel->address(), panelUser, "wrong"});
    // RunningTask starts the task without waiting for it, which lets the test step the clock in
    // between.
    RunningTask<QList<Item>> movies(stranger->allOf(Kind::movie));
    // The panel refuses the account; the second attempt follows a pause of 700 ms.
    ASSERT_TRUE(waitFor([&] { return transport.sentCount() == 1 && transport.running() == 0; }, eventBoundMs));
    // At 699 ms the retry is still pending; one more millisecond sends it.
    clock.advance(699);
    drainEventQueue();
    EXPECT_EQ(transport.sentCount(), 1);
    clock.advance(1);
    EXPECT_EQ(transport.sentCount(), 2);
    try {
        movies.result();
        FAIL() << "no failure";
    } catch (const CatalogError &error) {
        EXPECT_STREQ(error.what(), "HTTP 401"); // never the address, which holds the password
    }
    // The panel saw both attempts before the task failed.
    EXPECT_EQ(panel->count("get_vod_streams"), 2);
}

TEST_F(XtreamSource, SourceDroppedWhileAsking)
{
    // holdAfter 0 makes the fake server hold the reply until releaseHeld is called.
    panel->script("get_live_categories",
                  ScriptedReply{.body = R"([{"category_id":"1","category_name":"Haber"}])", .holdAfter = 0});
    RunningTask running(source->categories(Kind::live));
    ASSERT_TRUE(waitFor([&] { return panel->server().heldCount() == 1; }, eventBoundMs));
    // The source is destroyed while its reply is held; the task must then fail with CatalogError
    // once the reply arrives.
    source.reset();
    panel->server().releaseHeld();
    EXPECT_THROW(running.result(), CatalogError);
}
