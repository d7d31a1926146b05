/*
 * Opens each of the demo's three lines through the player's own catalog classes. It checks that
 * they list the channels, movies and series the demo catalogue holds, that each resolved address
 * serves playable media, and that line status checks tell good credentials from bad. demoLines
 * pairs a display name with a factory and a series flag, so every test runs the same checks over
 * all three lines in turn. The guide test puts a fake clock in place of the process clock so it
 * can step across a programme's end.
 */
#include "demo_fixture.h"

#include "common/fake_clock.h"
#include "demo_catalogue.h"
#include "sources/m3u/m3u_catalog.h"
#include "sources/mag/mag_catalog.h"

#include <QDateTime>
#include <functional>
#include <memory>

// The demo account's three lines as the player's own content sources read them, and their
// streams fetched the way the player's engine fetches them.

namespace zelto::testing {
namespace {

using demo::DemoCatalogue;
using demo::DemoService;

// One demo line: the name labels failures, open builds a fresh catalog on a started demo, and
// hasSeries is false for the line expected to list no series.
struct Line {
    const char *name;
    std::function<std::unique_ptr<Catalog>(const DemoService &)> open;
    bool hasSeries;
};

const Line demoLines[] = {
    {"Xtream Codes panel",
     [](const DemoService &demo) {
         // The panel line uses Catalog itself, while the other two build M3uCatalog and
         // MagCatalog, which open returns through a pointer to Catalog.
         return std::make_unique<Catalog>(
             Catalog::Xtream{demo.panelAddress(), demo.credentials().panelUsername, demo.credentials().panelPassword});
     },
     true},
    {"M3U playlist",
     [](const DemoService &demo) { return std::make_unique<M3uCatalog>(demo.playlistUrl(), demo.guideUrl()); }, true},
    {"MAG portal",
     [](const DemoService &demo) { return std::make_unique<MagCatalog>(demo.portalAddress(), demo.credentials().mac); },
     false},
};

// Channel names in catalogue order, the same order every line must list them in.
QStringList expectedChannelNames()
{
    QStringList names;
    for (const demo::DemoChannel &channel : DemoCatalogue::content().channels)
        names << channel.name;
    return names;
}

class DemoLinesTest : public DemoTest
{
protected:
    // A live address: a media playlist whose newest segment fetches as MPEG-TS.
    void expectLivePlays(const QString &address, const std::string &what)
    {
        const HttpResponse playlist = get(address);
        ASSERT_EQ(playlist.status, 200) << what;
        ASSERT_TRUE(playlist.body.startsWith("#EXTM3U")) << what;
        // Trimming drops the final newline, so the last element is the newest segment's address
        // rather than an empty line.
        const QList<QByteArray> lines = playlist.body.trimmed().split('\n');
        // Each segment is announced by a two-second EXTINF line, and their count must equal the
        // shelf's window length.
        EXPECT_EQ(lines.count("#EXTINF:2.000,"), demo::MediaShelf::windowLength) << what;
        // The segment address is resolved against the playlist address before it is fetched, so a
        // relative entry still reaches the demo.
        const HttpResponse segment = get(QUrl(address).resolved(QUrl(QString::fromUtf8(lines.last()))).toString());
        ASSERT_EQ(segment.status, 200) << what;
        EXPECT_TRUE(segment.body.startsWith(char(0x47))) << what << ": no MPEG-TS sync byte";
    }
    // A movie or episode address: a Matroska file that answers byte ranges.
    void expectVideoPlays(const QString &address, const std::string &what)
    {
        // Asking for the first four bytes checks both that byte ranges are served, through the 206
        // status, and that the file begins with the expected header.
        const HttpResponse start = get(address, {{"Range", "bytes=0-3"}});
        EXPECT_EQ(start.status, 206) << what;
        EXPECT_EQ(start.body, QByteArray("\x1a\x45\xdf\xa3")) << what << ": no Matroska header";
    }
};

TEST_F(DemoLinesTest, EveryLineListsTheChannelsAndMoviesWithAGuideAndPlaysThem)
{
    // now is read once before the loop, so every line's current programme must cover the same
    // instant.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const Line &line : demoLines) {
        const std::unique_ptr<Catalog> source = line.open(demo);
        EXPECT_EQ(titlesOf(awaitTask(source->categories(Kind::live))).size(), 4) << line.name;
        const QList<Item> channels = awaitTask(source->allLive());
        EXPECT_EQ(namesOf(channels), expectedChannelNames()) << line.name;
        for (const Item &channel : channels)
            expectLivePlays(awaitTask(source->resolve(source->liveUrl(channel.id))), line.name);
        const QList<Programme> guide = awaitTask(source->epg(channels.value(0).id));
        ASSERT_FALSE(guide.isEmpty()) << line.name;
        // The first guide entry must be the one on air: it starts at or before now and ends after
        // it.
        EXPECT_LE(guide[0].start.toMSecsSinceEpoch(), now) << line.name;
        EXPECT_GT(guide[0].stop.toMSecsSinceEpoch(), now) << line.name;

        QStringList movies;
        for (const Category &category : awaitTask(source->categories(Kind::movie))) {
            for (const Item &movie : awaitTask(source->items(Kind::movie, category.id))) {
                // Movies from every category are gathered in category and item order, their names
                // passed through cleanName, and must match the three titles in that order.
                movies << cleanName(movie.name);
                expectVideoPlays(awaitTask(source->resolve(source->movieUrl(movie.id, movie.ext))), line.name);
            }
        }
        EXPECT_EQ(movies, (QStringList{"Gece Treni", "Mavi Liman", "Küçük Kaşif"})) << line.name;
    }
}

TEST_F(DemoLinesTest, SeriesOfThePanelAndThePlaylistHaveTheirSeasonsOfEpisodes)
{
    for (const Line &line : demoLines) {
        const std::unique_ptr<Catalog> source = line.open(demo);
        const QList<Item> series = awaitTask(source->allOf(Kind::series));
        // The line without series must return an empty list rather than fail.
        if (!line.hasSeries) {
            EXPECT_TRUE(series.isEmpty()) << line.name;
            continue;
        }
        ASSERT_EQ(namesOf(series), (QStringList{"Kayıp Şehir", "Minik Robotlar"})) << line.name;
        // Only the first series is examined: it must have seasons 1 and 2, each with episodes
        // numbered 1 and 2.
        const Details details = awaitTask(source->details(series[0]));
        ASSERT_EQ(details.seasons(), (QStringList{"1", "2"})) << line.name;
        for (const QString &season : details.seasons()) {
            const QList<Episode> episodes = details.episodes.value(season);
            ASSERT_EQ(episodes.size(), 2) << line.name;
            EXPECT_EQ(episodes[0].num, 1) << line.name;
            EXPECT_EQ(episodes[1].num, 2) << line.name;
            // The second episode of each season is the one fetched.
            expectVideoPlays(source->episodeUrl(episodes[1].id, episodes[1].ext), line.name);
        }
    }
}

TEST_F(DemoLinesTest, TheLineChecksFindEveryLineActiveAndOtherCredentialsRefused)
{
    for (const Line &line : demoLines) {
        const std::optional<QVariantMap> status = awaitTask(line.open(demo)->lineStatus());
        ASSERT_TRUE(status) << line.name;
        EXPECT_EQ(status->value("status").toString(), "Active") << line.name;
    }
    Catalog wrongPanel({demo.panelAddress(), credentials().panelUsername, QStringLiteral("wrong")});
    // A wrong panel password makes the status check report Invalid.
    EXPECT_EQ(awaitTask(wrongPanel.lineStatus())->value("status").toString(), "Invalid");
    QString wrongPlaylist = demo.playlistUrl();
    // The wrong playlist is made by replacing the password inside the real address, so every other
    // part of it stays valid.
    wrongPlaylist.replace(credentials().playlistPassword, QStringLiteral("wrong"));
    const std::optional<QVariantMap> playlistStatus = awaitTask(M3uCatalog(wrongPlaylist, {}).lineStatus());
    EXPECT_TRUE(playlistStatus->value("error").toString().contains("HTTP 401"));
    // A MAC address the demo does not know gives the status Unknown rather than an error.
    EXPECT_EQ(awaitTask(MagCatalog(demo.portalAddress(), "00:1A:79:00:00:00").lineStatus())->value("status").toString(),
              "Unknown");
    // Apart from the status check, the panel's stream path itself refuses a wrong password with
    // 401.
    EXPECT_EQ(get(demo.panelAddress() + "/live/" + credentials().panelUsername + "/wrong/1.m3u8").status, 401);
}

// Fake time, a minute before a programme ends: the demo's guides follow the process clock.
class DemoGuideTest : public CatalogCacheTest
{
protected:
    // A programme end a whole number of programme lengths from the clock's zero, so the clock can
    // be set just before it.
    static constexpr qint64 programmeEndMs = 972'223 * DemoCatalogue::programmeMs;

    QString showOnAir(const Line &line) { return awaitTask(line.open(demo)->epg(channel.id)).value(0).title; }

    // The clock is declared before demo, so it is already in place when the demo service is built.
    FakeClock clock{programmeEndMs - 60'000};
    DemoService demo{demoOptions(), demo::DemoCredentials::generate()};
    // The first channel of the catalogue's content, whose guide every line reports.
    const demo::DemoChannel &channel = DemoCatalogue::content().channels.first();
};

TEST_F(DemoGuideTest, EveryGuideMovesOnWhenAProgrammeEnds)
{
    // Unlike DemoTest, this fixture starts the demo inside the test body, after the fake clock
    // exists.
    ASSERT_TRUE(demo.start()) << demo.problem().toStdString();
    // Asking from a minute before the end to one millisecond past it yields exactly two
    // programmes: the one ending and the one beginning at programmeEndMs.
    const QList<demo::DemoProgramme> shows = DemoCatalogue::programmes(channel, clock.nowMs(), programmeEndMs + 1);
    ASSERT_EQ(shows.size(), 2);
    for (const Line &line : demoLines)
        EXPECT_EQ(showOnAir(line), shows[0].title) << line.name;
    // Advancing by the remaining minute lands exactly on the end, where every line must report the
    // next programme.
    clock.advance(60'000);
    for (const Line &line : demoLines)
        EXPECT_EQ(showOnAir(line), shows[1].title) << line.name;
}

} // namespace
} // namespace zelto::testing
