/*
 * Tests MagCatalog against a FakePortal that counts each request by its action and can be told
 * what to answer. The fixture loads four channels, four genre rows and one movie category. Its
 * destructor fails the test if the fake recorded any fault and resets the static adultAllowed
 * flag. Tests await catalog coroutines with awaitTask, or start them with RunningTask so calls
 * overlap. They then check the results together with per-action request counts, which show what
 * the catalog caches, what it shares between callers, and what it asks again after forceFresh or a
 * failure.
 */
#include "sources/mag/mag_catalog.h"

#include "common/task_wait.h"
#include "fakes/portal/fake_portal.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

const QString mac = QStringLiteral("00:1A:79:00:00:01");

// A channel row as the fake serves it, with ids as strings. Its cmd is ffrt plus a per-id address,
// and resolve later sends that cmd back as the link command.
QJsonObject channel(int id, const QString &name, const QString &genre, const QString &logo = {})
{
    return {{"id", QString::number(id)},
            {"name", name},
            {"cmd", QString("ffrt http://portal/ch/%1").arg(id)},
            {"logo", logo},
            {"tv_genre_id", genre}};
}

// Movie rows with ids firstId through firstId + count - 1. The cmd, poster and plot each carry the
// id, so every item can be matched to its row.
QJsonArray movieRows(int count, int firstId = 1)
{
    QJsonArray rows;
    for (int id = firstId; id < firstId + count; ++id)
        rows.append(QJsonObject{{"id", QString::number(id)},
                                {"name", QString("Film %1").arg(id)},
                                {"cmd", QString("/media/%1.mpg").arg(id)},
                                {"screenshot_uri", QString("/posters/%1.jpg").arg(id)},
                                {"rating_imdb", "7.1"},
                                {"description", QString("Plot %1").arg(id)}});
    return rows;
}

// Awaits the task and returns the message of the std::exception it throws, or "no failure" if it
// returns. This lets expected error texts be compared as strings.
std::string failureOf(QCoro::Task<QString> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const std::exception &error) {
        return error.what();
    }
    return "no failure";
}

class MagCatalogTest : public ::testing::Test
{
protected:
    MagCatalogTest()
    {
        // Channel 3 has an adult name and is alone in genre 20. Channel 0 is dropped by the
        // catalog, which leaves genre 10 with two channels.
        portal.setChannels(QJsonArray{channel(1, "TRT 1", "10", "/img/1.png"), channel(2, "Show TV", "10"),
                                      channel(3, "XXX Gece", "20"), channel(0, "Broken", "10")});
        // categories skips the * row and the empty-titled genre 11, leaving 10 and 20.
        portal.setGenres(
            QJsonArray{QJsonObject{{"id", "*"}, {"title", "All"}}, QJsonObject{{"id", "10"}, {"title", "Ulusal"}},
                       QJsonObject{{"id", "11"}, {"title", ""}}, QJsonObject{{"id", "20"}, {"title", "Gece"}}});
        portal.setMovieCategories(QJsonArray{QJsonObject{{"id", "5"}, {"title", "Aksiyon"}}});
        // Category 5 holds three movies in pages of 14 with a total of 3, so a single page request
        // covers it.
        portal.setMovies("5", movieRows(3), 14, 3);
    }
    ~MagCatalogTest() override
    {
        // Fails the test on any fault the fake recorded.
        EXPECT_TRUE(portal.faults().isEmpty()) << portal.faults().join('\n').toStdString();
        // adultAllowed is static, so it is reset here to keep one test's setting from reaching the
        // next.
        Catalog::adultAllowed = false;
    }

    // Requests past the handshake.
    int apiRequests() const
    {
        // Counts every portal action except the handshake, so a test can tell what the catalog
        // asked for beyond opening the session.
        return portal.count("get_all_channels") + portal.count("get_genres") + portal.count("get_categories") +
               portal.count("get_ordered_list") + portal.count("get_short_epg") + portal.count("create_link");
    }
    // The cmd query of the last request, which is the link command resolve sent.
    QString lastCommand() { return portal.server().requests().last().queryValue("cmd"); }
    // Queues one HTTP 500 reply for the next request to the portal path; requests after it get the
    // normal answers.
    void failNextRequest() { portal.server().enqueue("GET", FakePortal::portalPath, ScriptedReply::text("down", 500)); }

    FakePortal portal{mac};
    // Declared after portal, so the portal exists when the catalog is built from its address, and
    // the catalog is destroyed first.
    MagCatalog catalog{portal.portalAddress(), mac};
};

TEST_F(MagCatalogTest, KeepsThePortalAndMacAsTheLineCredentials)
{
    EXPECT_EQ(catalog.portal(), portal.portalAddress());
    EXPECT_EQ(catalog.mac(), mac);
    // The MAC acts as the Xtream username, with an empty password and the portal as the server.
    EXPECT_EQ(catalog.xtream().server, portal.portalAddress());
    EXPECT_EQ(catalog.xtream().username, mac);
    EXPECT_EQ(catalog.xtream().password, "");
}

TEST_F(MagCatalogTest, CategoriesSkipTheAllRowAndEmptyTitles)
{
    EXPECT_EQ(awaitTask(catalog.categories(Kind::live)), QList<Category>({{"10", "Ulusal"}, {"20", "Gece"}}));
    EXPECT_EQ(awaitTask(catalog.categories(Kind::movie)), QList<Category>({{"5", "Aksiyon"}}));
    // Series have no categories or items, and asking for them sends no request, so only get_genres
    // and get_categories count toward the 2.
    EXPECT_TRUE(awaitTask(catalog.categories(Kind::series)).isEmpty());
    EXPECT_TRUE(awaitTask(catalog.items(Kind::series, "1")).isEmpty());
    EXPECT_EQ(apiRequests(), 2);
}

TEST_F(MagCatalogTest, ListsAreAskedOncePerSourceUntilForceFresh)
{
    // Two calls started before either finishes share one get_genres request and the same result.
    RunningTask<QList<Category>> first(catalog.categories(Kind::live));
    RunningTask<QList<Category>> second(catalog.categories(Kind::live));
    EXPECT_EQ(first.result(), second.result());
    // allLive, a live category and repeated movie items all reuse lists already fetched, so each
    // list costs one request.
    awaitTask(catalog.allLive());
    awaitTask(catalog.items(Kind::live, "10"));
    awaitTask(catalog.items(Kind::movie, "5"));
    awaitTask(catalog.items(Kind::movie, "5"));
    EXPECT_EQ(portal.count("get_genres"), 1);
    EXPECT_EQ(portal.count("get_all_channels"), 1);
    EXPECT_EQ(portal.count("get_ordered_list"), 1);

    // forceFresh drops the cached lists, so the next calls ask again, but the handshake is not
    // repeated.
    catalog.forceFresh();
    awaitTask(catalog.categories(Kind::live));
    awaitTask(catalog.allLive());
    EXPECT_EQ(portal.count("get_genres"), 2);
    EXPECT_EQ(portal.count("get_all_channels"), 2);
    EXPECT_EQ(portal.count("handshake"), 1); // the session outlives forceFresh

    // A request under way when forceFresh comes is not handed to later callers.
    RunningTask<QList<Category>> before(catalog.categories(Kind::movie));
    catalog.forceFresh();
    RunningTask<QList<Category>> after(catalog.categories(Kind::movie));
    EXPECT_EQ(before.result(), after.result());
    EXPECT_EQ(portal.count("get_categories"), 2);
}

TEST_F(MagCatalogTest, AFailedListIsAskedAgain)
{
    awaitTask(catalog.categories(Kind::movie)); // the session is up
    // The session is already open, so this 500 lands on the genre request and surfaces as a
    // CatalogError whose text is HTTP 500.
    failNextRequest();
    EXPECT_THROW(
        {
            try {
                awaitTask(catalog.categories(Kind::live));
            } catch (const CatalogError &error) {
                EXPECT_STREQ(error.what(), "HTTP 500");
                throw;
            }
        },
        CatalogError);
    // The failure is not cached: the next call asks again and gets the two live categories.
    EXPECT_EQ(awaitTask(catalog.categories(Kind::live)).size(), 2);
}

TEST_F(MagCatalogTest, ChannelsKeepPortalOrderAndCategory)
{
    // Genre 10 holds channels 1, 2 and 0. Channel 0 is left out, and the other two keep the
    // portal's order.
    const QList<Item> inCategory = awaitTask(catalog.items(Kind::live, "10"));
    ASSERT_EQ(inCategory.size(), 2);
    const QString host = portal.server().baseUrl().toString();
    // Traced from channel 1: id 1, its name, the logo joined to the portal host, an empty rating,
    // mp4, an empty plot, and genre 10 as the category.
    EXPECT_EQ(inCategory[0], (Item{Kind::live, 1, "TRT 1", host + "/img/1.png", "", "mp4", "", "10"}));
    EXPECT_EQ(inCategory[1].name, "Show TV");
    // Live categories keep adult words; the whole list hides them unless allowed.
    EXPECT_EQ(awaitTask(catalog.items(Kind::live, "20")).size(), 1);
    // allLive leaves out the adult-named channel 3, giving 2. allOf returns all three kept
    // channels and has nothing for movies.
    EXPECT_EQ(awaitTask(catalog.allLive()).size(), 2);
    EXPECT_EQ(awaitTask(catalog.allOf(Kind::live)).size(), 3);
    EXPECT_TRUE(awaitTask(catalog.allOf(Kind::movie)).isEmpty());

    // With adultAllowed set, allLive returns all 3; kidsOnly then filters one channel out again.
    Catalog::adultAllowed = true;
    EXPECT_EQ(awaitTask(catalog.allLive()).size(), 3);
    catalog.kidsOnly = true;
    EXPECT_EQ(awaitTask(catalog.allLive()).size(), 2);
}

TEST_F(MagCatalogTest, LogosBecomeAddressesOnThePortalHost)
{
    const QString host = portal.server().baseUrl().toString();
    // Relative logos, with or without a leading slash, are joined to the portal host. http and
    // https addresses pass unchanged, and an empty logo stays empty.
    const struct {
        QString logo;
        QString icon;
    } cases[] = {
        {"/img/1.png", host + "/img/1.png"},
        {"img/1.png", host + "/img/1.png"},
        {"http://cdn.example/1.png", "http://cdn.example/1.png"},
        {"https://cdn.example/1.png", "https://cdn.example/1.png"},
        {"", ""},
    };
    QJsonArray rows;
    for (int i = 0; i < int(std::size(cases)); ++i)
        rows.append(channel(i + 1, "Kanal", "10", cases[i].logo));
    portal.setChannels(rows);
    const QList<Item> channels = awaitTask(catalog.allOf(Kind::live));
    ASSERT_EQ(channels.size(), qsizetype(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(channels[i].icon, cases[i].icon) << cases[i].logo.toStdString();
}

TEST_F(MagCatalogTest, MoviesArePagedUntilTheTotalOrAnEmptyPage)
{
    // With 14 rows a page, a total of 30 takes 3 pages. Without a total only the first page is
    // read. Paging stops after 12 pages, 168 of 280 movies. With a total of 100 but only 28 rows,
    // the third page comes back empty and ends paging. An empty category costs one request.
    const struct {
        const char *name;
        int rows;
        std::optional<int> total;
        int pages;
        int items;
    } cases[] = {
        {"14 a page, 30 in all", 30, 30, 3, 30},
        {"no total", 30, std::nullopt, 1, 14},
        {"more than 12 pages", 14 * 20, 14 * 20, 12, 14 * 12},
        {"an empty page ends early", 28, 100, 3, 28},
        {"empty category", 0, 0, 1, 0},
    };
    for (const auto &c : cases) {
        // Each case gets its own fake and catalog, so request counts start from zero.
        FakePortal fake(mac);
        fake.setMovies("7", movieRows(c.rows), 14, c.total);
        MagCatalog source(fake.portalAddress(), mac);
        const QList<Item> movies = awaitTask(source.items(Kind::movie, "7"));
        EXPECT_EQ(fake.count("get_ordered_list"), c.pages) << c.name;
        EXPECT_EQ(movies.size(), c.items) << c.name;
        EXPECT_TRUE(fake.faults().isEmpty()) << c.name;
    }
}

TEST_F(MagCatalogTest, MovieRowsBecomeItemsWithoutAdultTitles)
{
    QJsonArray rows = movieRows(2);
    // Movie 3 has an adult title and the last row a non-numeric id. Neither becomes an item,
    // leaving 2.
    rows.append(QJsonObject{{"id", "3"}, {"name", "XXX Film"}, {"cmd", "/media/3.mpg"}});
    rows.append(QJsonObject{{"id", "abc"}, {"name", "No id"}});
    portal.setMovies("5", rows, 14, 4);
    const QList<Item> movies = awaitTask(catalog.items(Kind::movie, "5"));
    ASSERT_EQ(movies.size(), 2);
    const QString host = portal.server().baseUrl().toString();
    // The poster is screenshot_uri on the portal host, the rating comes from rating_imdb, and the
    // category is the one asked for.
    EXPECT_EQ(movies[0], (Item{Kind::movie, 1, "Film 1", host + "/posters/1.jpg", "7.1", "mp4", "Plot 1", "5"}));
    // details takes the plot from the movie row and gives no episodes for a movie.
    EXPECT_EQ(awaitTask(catalog.details(movies[0])).plot, "Plot 1");
    EXPECT_TRUE(awaitTask(catalog.details(movies[0])).episodes.isEmpty());

    // The adult title still has its command for a stored address.
    portal.setLink("/media/3.mpg", "ffmpeg http://x/3.mpg");
    // resolve still finds the hidden movie's cmd. It sends that as the link command and strips the
    // ffmpeg word from the answer.
    EXPECT_EQ(awaitTask(catalog.resolve("mag://movie/3")), "http://x/3.mpg");
}

TEST_F(MagCatalogTest, StreamAddressesArePlaceholders)
{
    // These addresses name only the kind and the id; movieUrl drops the extension. resolve turns
    // them into real links later.
    EXPECT_EQ(catalog.liveUrl(41), "mag://live/41");
    EXPECT_EQ(catalog.movieUrl(7, "mkv"), "mag://movie/7");
}

TEST_F(MagCatalogTest, ResolveAsksThePortalForTheLink)
{
    // A live address sends its channel's cmd from the list. For an id not in the list, the catalog
    // builds its own ffmpeg command on localhost. The answer loses a leading ffmpeg, auto or ffrt3
    // word and the spaces around the address.
    const struct {
        const char *name;
        QString address;
        QString command; // the command the link request carries
        QString answer;  // the portal's "cmd"
        QString link;
    } cases[] = {
        {"known channel, ffmpeg prefix", "mag://live/1", "ffrt http://portal/ch/1", "ffmpeg http://x/live.ts",
         "http://x/live.ts"},
        {"auto prefix with two spaces", "mag://live/2", "ffrt http://portal/ch/2", "auto  http://x/a", "http://x/a"},
        {"ffrt3 prefix", "mag://live/1", "ffrt http://portal/ch/1", "ffrt3 rtmp://x/b", "rtmp://x/b"},
        {"no prefix, spaces trimmed", "mag://live/2", "ffrt http://portal/ch/2", "  http://x/c ", "http://x/c"},
        {"channel not in the list", "mag://live/5", "ffmpeg http://localhost/ch/5_", "ffmpeg http://x/5", "http://x/5"},
        {"movie", "mag://movie/2", "/media/2.mpg", "ffmpeg http://x/2.mpg", "http://x/2.mpg"},
    };
    // Loading category 5 first gives resolve the cmd of movie 2.
    awaitTask(catalog.items(Kind::movie, "5"));
    for (const auto &c : cases) {
        portal.setLink(c.command, c.answer);
        EXPECT_EQ(awaitTask(catalog.resolve(c.address)), c.link) << c.name;
        EXPECT_EQ(lastCommand(), c.command) << c.name;
        // Live links are asked for with type itv, movie links with type vod.
        EXPECT_EQ(portal.server().requests().last().queryValue("type"),
                  c.address.startsWith("mag://live") ? "itv" : "vod")
            << c.name;
    }
    // The channel list was loaded once, for the first live address.
    EXPECT_EQ(portal.count("get_all_channels"), 1);
}

TEST_F(MagCatalogTest, ResolveFallsBackWhenTheChannelListFails)
{
    awaitTask(catalog.categories(Kind::live)); // the session is up
    failNextRequest();                         // the channel list
    // With the channel list failed, channel 5 is resolved with the built command, just as for a
    // channel missing from the list.
    portal.setLink("ffmpeg http://localhost/ch/5_", "ffmpeg http://x/5.ts");
    EXPECT_EQ(awaitTask(catalog.resolve("mag://live/5")), "http://x/5.ts");
    EXPECT_EQ(lastCommand(), "ffmpeg http://localhost/ch/5_");
}

TEST_F(MagCatalogTest, ResolveFailsWithoutALink)
{
    // An empty answer, or a prefix word with nothing after it, counts as no link and fails with
    // the portal's no-link message.
    for (const QString &answer : {QString(), QString("ffmpeg "), QString("auto   ")}) {
        portal.setLink("ffrt http://portal/ch/1", answer);
        EXPECT_EQ(failureOf(catalog.resolve("mag://live/1")), "Portal yayın adresi vermedi") << answer.toStdString();
    }
    failNextRequest();
    // A request failure passes its own text through instead.
    EXPECT_EQ(failureOf(catalog.resolve("mag://live/1")), "HTTP 500");
}

TEST_F(MagCatalogTest, ResolvePassesRequestFailuresOn)
{
    // Every portal path answers without a token, so no handshake can succeed.
    for (const QByteArray &path : {FakePortal::portalPath, FakePortal::stalkerPath, FakePortal::serverPath})
        portal.setAnswer(path, FakePortal::Answer::noToken);
    // The channel list fails first; the link request then runs a handshake of its own.
    EXPECT_EQ(failureOf(catalog.resolve("mag://live/5")), "Portal yanıt vermedi");
    // The total fixes how many requests the failed attempts make before the error reaches the
    // caller.
    EXPECT_EQ(portal.server().requests().size(), 6);
}

TEST_F(MagCatalogTest, ResolveLeavesOtherAddressesAlone)
{
    // Other schemes, series addresses, ids that are empty or carry extra characters, and
    // surrounding whitespace all make resolve return the address unchanged.
    for (const QString &address : {QString("http://x/live.ts"), QString("mag://series/1"), QString("mag://live/1x"),
                                   QString("mag://live/"), QString("mag://live/1\n"), QString(" mag://live/1")})
        EXPECT_EQ(awaitTask(catalog.resolve(address)), address) << address.toStdString();
    // For these no request at all is sent, not even a handshake.
    EXPECT_TRUE(portal.server().requests().isEmpty());
}

TEST_F(MagCatalogTest, GuideRowsBecomeProgrammesAndFailuresAnEmptyGuide)
{
    // start_timestamp as a number and stop_timestamp as a string are both read; the second row has
    // no times.
    portal.setGuide("1", QJsonArray{QJsonObject{{"name", "Haberler"},
                                                {"descr", "Gündem"},
                                                {"start_timestamp", 1750000000},
                                                {"stop_timestamp", "1750003600"}},
                                    QJsonObject{{"name", "Film"}}});
    const QList<Programme> guide = awaitTask(catalog.epg(1));
    ASSERT_EQ(guide.size(), 2);
    EXPECT_EQ(guide[0], (Programme{"Haberler", "Gündem", QDateTime::fromSecsSinceEpoch(1750000000),
                                   QDateTime::fromSecsSinceEpoch(1750003600)}));
    // Times come out in local time, not UTC.
    EXPECT_EQ(guide[0].start.timeSpec(), Qt::LocalTime);
    // A row without timestamps starts at the epoch.
    EXPECT_EQ(guide[1].start, QDateTime::fromSecsSinceEpoch(0));
    EXPECT_EQ(portal.server().requests().last().queryValue("ch_id"), "1");

    // A failed request, or a portal no path of which answers, gives an empty guide instead of an
    // error.
    failNextRequest();
    EXPECT_TRUE(awaitTask(catalog.epg(1)).isEmpty());
    for (const QByteArray &path : {FakePortal::portalPath, FakePortal::stalkerPath, FakePortal::serverPath})
        portal.setAnswer(path, FakePortal::Answer::missing);
    MagCatalog unreachable(portal.portalAddress(), mac);
    EXPECT_TRUE(awaitTask(unreachable.epg(1)).isEmpty());
}

TEST_F(MagCatalogTest, LineStatusTellsWhetherTheHandshakeHolds)
{
    // A working handshake reports Active. The second call sends no request, so the status is kept.
    EXPECT_EQ(awaitTask(catalog.lineStatus()), (QVariantMap{{"status", "Active"}}));
    const qsizetype asked = portal.server().requests().size();
    EXPECT_EQ(awaitTask(catalog.lineStatus()), (QVariantMap{{"status", "Active"}}));
    EXPECT_EQ(portal.server().requests().size(), asked);

    for (const QByteArray &path : {FakePortal::portalPath, FakePortal::stalkerPath, FakePortal::serverPath})
        portal.setAnswer(path, FakePortal::Answer::noToken);
    // When no handshake succeeds, the status is Unknown and carries the failure text.
    MagCatalog refused(portal.portalAddress(), mac);
    EXPECT_EQ(awaitTask(refused.lineStatus()),
              (QVariantMap{{"status", "Unknown"}, {"error", QStringLiteral("Portal yanıt vermedi")}}));
}

TEST_F(MagCatalogTest, ASourceDroppedMidRequestFailsItsCallers)
{
    auto dropped = std::make_unique<MagCatalog>(portal.portalAddress(), mac);
    RunningTask<QList<Item>> movies(dropped->items(Kind::movie, "5"));
    RunningTask<QList<Category>> categories(dropped->categories(Kind::live));
    // Destroying the catalog while both requests are pending makes each caller's result throw
    // CatalogError.
    dropped.reset();
    EXPECT_THROW(movies.result(), CatalogError);
    EXPECT_THROW(categories.result(), CatalogError);
}

} // namespace
