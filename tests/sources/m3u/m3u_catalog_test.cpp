/*
 * Runs M3uCatalog end to end against a local fake playlist server. It covers one download shared
 * by all operations, new attempts after failed loads, the entry limit, an owner-only cache file
 * that stays fresh for six hours, forceFresh, the adult and children filters, and guide downloads
 * in plain and gzip forms with a size cap. The fixture fixes the clock so cache age and the
 * guide's current time are known. It also watches the shared transport to see how each request
 * ended. Request counts from server.requestsTo prove which results came from memory or the cache
 * file.
 */
#include "common/catalog_test_kit.h"
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "common/transport_watch.h"
#include "common/wait_for.h"
#include "fakes/playlists/fake_playlist_server.h"
#include "sources/m3u/index.h"
#include "sources/m3u/m3u_catalog.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Turns an ISO text into milliseconds since the epoch. It is used for the fake clock's start and
// for the expected programme times.
qint64 utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

// Reads a fixture from the Qt resource tree. If the open fails, the test is marked failed and the
// returned bytes are empty.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(":/fixtures/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Adult words appear in a live name, in one group title and in a movie name. There is also a
// children's group, and the two film addresses end in .mp4 so they index as movies.
const QByteArray adultPlaylist = "#EXTM3U\n"
                                 "#EXTINF:-1 group-title=\"Haber\",Haber TV\nhttp://h/1\n"
                                 "#EXTINF:-1 group-title=\"Haber\",XXX Gece\nhttp://h/2\n"
                                 "#EXTINF:-1 group-title=\"Adult Zone\",Kanal\nhttp://h/3\n"
                                 "#EXTINF:-1 group-title=\"Çocuk\",Minik\nhttp://h/4\n"
                                 "#EXTINF:-1 group-title=\"Film\",Erotik Film\nhttp://h/m/1.mp4\n"
                                 "#EXTINF:-1 group-title=\"Film\",Film\nhttp://h/m/2.mp4\n";

// The guide "now" is 2024-03-01 18:00 UTC; times are written in +0300.
const QByteArray guide = "<?xml version=\"1.0\"?>\n<tv>\n"
                         "<programme start=\"20240301200000 +0300\" stop=\"20240301210000 +0300\" channel=\"one.tr\">"
                         "<title>Ends now</title></programme>\n"
                         "<programme start=\"20240301223000 +0300\" stop=\"20240301233000 +0300\" channel=\"one.tr\">"
                         "<title>Later</title></programme>\n"
                         "<programme start=\"20240301210000 +0300\" stop=\"20240301223000 +0300\" channel=\"one.tr\">"
                         "<title>News &amp;lt;live&amp;gt;</title><desc>Gündem</desc></programme>\n"
                         "<programme start=\"20240301233000 +0300\" stop=\"20240302000000 +0300\" channel=\"one.tr\">"
                         "<title>Fourth</title></programme>\n"
                         "<programme start=\"20240301210000 +0300\" stop=\"20240301220000 +0300\" channel=\"hello.tr\">"
                         "<title>Hello</title></programme>\n"
                         "</tv>\n";

class M3uSource : public CatalogCacheTest
{
protected:
    // An empty epgUrl leaves the guide address to the playlist header.
    std::unique_ptr<M3uCatalog> sourceOf(const QByteArray &path, const QString &epgUrl = {})
    {
        return std::make_unique<M3uCatalog>(server.urlOf(path).toString(), epgUrl);
    }

    QString cacheFileOf(const QByteArray &path) const
    {
        // Rebuilds the cache name the catalog is expected to use: a hash of the playlist address
        // plus this suffix, inside the catalog cache folder. If the two disagree, waitForCacheFile
        // times out.
        const QString text = server.urlOf(path).toString() + QStringLiteral("|m3u|m3u");
        return Catalog::cacheFolder() + u'/' + CatalogCacheFile::hashName(text) + QStringLiteral(".json");
    }

    // The cache file is written after the load returns, so the test polls for it within the event
    // bound.
    void waitForCacheFile(const QByteArray &path) const
    {
        ASSERT_TRUE(waitFor([&] { return QFile::exists(cacheFileOf(path)); }, eventBoundMs));
    }

    TransportWatch transport; // before the sources, which keep the shared transport
    // The clock starts at the guide's current time of 18:00 UTC, and cache ages are measured
    // against it.
    FakeClock clock{utc("2024-03-01T18:00:00Z")};
    FakePlaylistServer server;
};

} // namespace

TEST_F(M3uSource, LoadsThePlaylistOnceForEveryOperation)
{
    server.serve("/list.m3u", fixture("edge_cases.m3u"));
    const auto source = sourceOf("/list.m3u");
    EXPECT_EQ(source->liveUrl(1), ""); // not loaded yet
    // Both tasks start before either is awaited, so they overlap a single load. The request count
    // at the end shows they shared it.
    RunningTask<QList<Category>> categories(source->categories(Kind::live));
    RunningTask<QList<Item>> all(source->allOf(Kind::movie));
    EXPECT_EQ(titlesOf(categories.result()),
              QStringList({"News", "Diğer", "Sports", "Movies", "Greetings, Worldwide"}));
    EXPECT_EQ(namesOf(all.result()), QStringList({"Film 2020", "Stream", "No Dot"}));
    EXPECT_EQ(namesOf(awaitTask(source->items(Kind::live, "News"))), QStringList({"Channel One", "Only Tvg Name"}));
    EXPECT_EQ(awaitTask(source->allLive()).size(), 7);
    const Item show = awaitTask(source->allOf(Kind::series)).value(0);
    const Details details = awaitTask(source->details(show));
    ASSERT_EQ(details.episodes.value("1").size(), 2);
    EXPECT_EQ(details.episodes.value("1")[0].id, "e1_10");
    EXPECT_TRUE(awaitTask(source->details(awaitTask(source->allOf(Kind::movie)).value(0))).episodes.isEmpty());
    // Address lookups are answered synchronously and only after a load; before one they return
    // empty, as the earlier check shows.
    EXPECT_EQ(source->liveUrl(1), "http://host/live/1");
    // The extension argument is ignored, and the address is returned exactly as written in the
    // playlist.
    EXPECT_EQ(source->movieUrl(1, "ignored"), "http://host/vod/film.MKV");
    EXPECT_EQ(source->episodeUrl("e1_10", "ignored"), "http://host/s/show-2.mp4");
    EXPECT_EQ(source->episodeUrl("e9_10", "mp4"), "");
    EXPECT_EQ(awaitTask(source->lineStatus()), (QVariantMap{{"status", "Active"}}));

    // One request in total proves that every operation above reused the first download. The
    // request also carries the expected User-Agent.
    const auto requests = server.requestsTo("/list.m3u");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].header("User-Agent"), "IPTVSmartersPlayer");
}

TEST_F(M3uSource, AFailedLoadIsTriedAgainByTheNextOperation)
{
    // Queued replies are used up in order before the served fixture takes over. So the first
    // operation sees a 404, the second a 500, and the third the playlist.
    server.enqueue("GET", "/list.m3u", ScriptedReply::text("gone", 404));
    server.enqueue("GET", "/list.m3u", ScriptedReply::text("broken", 500));
    server.serve("/list.m3u", fixture("edge_cases.m3u"));
    const auto source = sourceOf("/list.m3u");
    // lineStatus reports the failure as a status map instead of throwing.
    EXPECT_EQ(awaitTask(source->lineStatus()), (QVariantMap{{"status", "Unknown"}, {"error", "Exception: HTTP 404"}}));
    try {
        awaitTask(source->allLive());
        ADD_FAILURE() << "the second download failed too";
    } catch (const CatalogError &error) {
        EXPECT_STREQ(error.what(), "HTTP 500");
    }
    // A failed load leaves nothing behind, so address lookups stay empty until a load succeeds.
    EXPECT_EQ(source->liveUrl(1), "");
    EXPECT_EQ(awaitTask(source->allLive()).size(), 7);
    // Three requests show that no failure was kept: each operation started its own download.
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 3);
}

TEST_F(M3uSource, APlaylistFarPastAnyRealOneIsRefused)
{
    // Each line is a bare address, so the playlist holds one entry more than M3uIndex::maxEntries.
    // The error text gives the limit.
    server.serve("/list.m3u", QByteArray("a\n").repeated(M3uIndex::maxEntries + 1));
    const auto source = sourceOf("/list.m3u");
    EXPECT_EQ(
        awaitTask(source->lineStatus()),
        (QVariantMap{{"status", "Unknown"}, {"error", "Exception: playlist too large: more than 2000000 entries"}}));
    EXPECT_THROW(awaitTask(source->allLive()), CatalogError);
}

TEST_F(M3uSource, TransportFailuresPassThrough)
{
    // The body is cut off after 100 of its 4096 bytes. The test expects the transport error type
    // itself, not a CatalogError.
    ScriptedReply cut = ScriptedReply::text(QByteArray(4096, 'x'));
    cut.truncateAfter = 100;
    server.enqueue("GET", "/list.m3u", cut);
    const auto source = sourceOf("/list.m3u");
    EXPECT_THROW(awaitTask(source->categories(Kind::live)), HttpConnectionError);
    // lineStatus starts a new download here, showing that the broken load was not kept.
    const QVariantMap status = awaitTask(source->lineStatus()).value_or(QVariantMap());
    EXPECT_EQ(status.value("status"), "Unknown");
    EXPECT_EQ(status.value("error"), "Exception: HTTP 404"); // the next try answered 404
}

TEST_F(M3uSource, KeepsThePlaylistInAnOwnerOnlyCacheFile)
{
    server.serve("/list.m3u", "#EXTINF:-1,First\nhttp://u:p@h/1\n");
    // Only this first source downloads. The later sources in the test get their playlist from the
    // cache file or from a fresh request.
    awaitTask(sourceOf("/list.m3u")->allLive());
    waitForCacheFile("/list.m3u");
    // The addresses may carry user names and passwords.
    const QFile::Permissions permissions = QFile::permissions(cacheFileOf("/list.m3u"));
    // The owner must be able to read and write the file, and no group or other bits may be set.
    EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    // A later source of the same playlist reads the file while it is younger than six hours.
    server.serve("/list.m3u", "#EXTINF:-1,Second\nhttp://h/2\n");
    EXPECT_EQ(namesOf(awaitTask(sourceOf("/list.m3u")->allLive())), QStringList({"First"}));
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 1);

    QFile file(cacheFileOf("/list.m3u"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The file time is moved to exactly 21600 s (six hours) before the fake now. The next source
    // downloads again, so a file exactly six hours old already counts as stale.
    ASSERT_TRUE(file.setFileTime(QDateTime::fromMSecsSinceEpoch(clock.nowMs() - 21600 * 1000),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(namesOf(awaitTask(sourceOf("/list.m3u")->allLive())), QStringList({"Second"}));
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 2);
}

TEST_F(M3uSource, ForceFreshDownloadsWhenTheLoadStartsInsideTheWindow)
{
    server.serve("/list.m3u", "#EXTINF:-1,First\nhttp://h/1\n");
    awaitTask(sourceOf("/list.m3u")->allLive());
    waitForCacheFile("/list.m3u");
    server.serve("/list.m3u", "#EXTINF:-1,Second\nhttp://h/2\n");

    const auto fresh = sourceOf("/list.m3u");
    // Called before the first load, so the load starts inside the window and skips the cache file
    // that still holds First.
    fresh->forceFresh();
    EXPECT_EQ(namesOf(awaitTask(fresh->allLive())), QStringList({"Second"}));
    fresh->forceFresh(); // a loaded playlist is not loaded again
    EXPECT_EQ(namesOf(awaitTask(fresh->allLive())), QStringList({"Second"}));
    // Two requests: the one that wrote the cache and the forced one. The second forceFresh caused
    // no further download.
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 2);

    // Waits until the forced download has been written back to the cache file, so the later source
    // has Second to read.
    ASSERT_TRUE(waitFor(
        [&] {
            QFile file(cacheFileOf("/list.m3u"));
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("Second");
        },
        eventBoundMs));
    const auto later = sourceOf("/list.m3u");
    later->forceFresh();
    // Moving 21 s between forceFresh and the load is enough to leave the window, so the window is
    // shorter than that.
    clock.advance(21000); // past the window: the rewritten file is read
    EXPECT_EQ(namesOf(awaitTask(later->allLive())), QStringList({"Second"}));
    EXPECT_EQ(server.requestsTo("/list.m3u").size(), 2);
}

TEST_F(M3uSource, AdultWordsAreHiddenUnlessAllowed)
{
    server.serve("/list.m3u", adultPlaylist);
    const auto source = sourceOf("/list.m3u");
    // allLive drops both the adult-named channel and everything in the Adult Zone group.
    EXPECT_EQ(namesOf(awaitTask(source->allLive())), QStringList({"Haber TV", "Minik"}));
    // Listing a single live category keeps the adult-named channel, while the movie listing below
    // drops its adult name.
    EXPECT_EQ(namesOf(awaitTask(source->items(Kind::live, "Haber"))), QStringList({"Haber TV", "XXX Gece"}));
    EXPECT_EQ(namesOf(awaitTask(source->items(Kind::movie, "Film"))), QStringList({"Film"}));
    EXPECT_EQ(titlesOf(awaitTask(source->categories(Kind::live))), QStringList({"Haber", "Çocuk"}));
    Catalog::adultAllowed = true;
    EXPECT_EQ(awaitTask(source->allLive()).size(), 4);
    EXPECT_EQ(namesOf(awaitTask(source->items(Kind::movie, "Film"))), QStringList({"Erotik Film", "Film"}));
    source->kidsOnly = true;
    // The children switch on allLive again leaves two channels, even with adult content allowed.
    EXPECT_EQ(namesOf(awaitTask(source->allLive())), QStringList({"Haber TV", "Minik"}));
    EXPECT_EQ(titlesOf(awaitTask(source->categories(Kind::live))), QStringList({"Çocuk"}));
    // allOf for live items is expected to return all four, with neither switch applied.
    EXPECT_EQ(awaitTask(source->allOf(Kind::live)).size(), 4);
}

TEST_F(M3uSource, GuideIsReadHoweverItIsServed)
{
    using Encoding = FakePlaylistServer::Encoding;
    for (const Encoding encoding : {Encoding::plain, Encoding::gzipBytes, Encoding::gzipContent}) {
        // Each encoding gets its own guide path, so each loop's request count covers only that
        // loop's download.
        const QByteArray guidePath = "/guide" + QByteArray::number(int(encoding));
        server.serve(guidePath, guide, encoding);
        server.serve("/list.m3u", fixture("edge_cases.m3u"));
        const auto source = sourceOf("/list.m3u", server.urlOf(guidePath).toString());
        // Two channels ask for the guide at once, and both answers come from the single request
        // checked below.
        RunningTask<QList<Programme>> first(source->epg(1));
        RunningTask<QList<Programme>> second(source->epg(6));
        const QList<Programme> one = first.result();
        // Ends now is dropped because it stops exactly at the current time. The rest come in start
        // order even though the file lists them out of order. The doubly escaped entity is decoded
        // only once.
        EXPECT_EQ(titlesOf(one), QStringList({"News &lt;live&gt;", "Later", "Fourth"})) << int(encoding);
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(one[0].description, "Gündem");
        // 21:00 at +0300 is 18:00 UTC, and 22:30 at +0300 is 19:30 UTC. The times come back in
        // local time, as the next check requires.
        EXPECT_EQ(one[0].start.toMSecsSinceEpoch(), utc("2024-03-01T18:00:00Z"));
        EXPECT_EQ(one[0].stop.toMSecsSinceEpoch(), utc("2024-03-01T19:30:00Z"));
        EXPECT_EQ(one[0].start.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(titlesOf(second.result()), QStringList({"Hello"}));
        // Item 2 has no guide channel id, so it gets an empty list.
        EXPECT_TRUE(awaitTask(source->epg(2)).isEmpty()); // no guide channel id
        const auto requests = server.requestsTo(guidePath);
        ASSERT_EQ(requests.size(), 1) << int(encoding);
        EXPECT_EQ(requests[0].header("User-Agent"), "IPTVSmartersPlayer");
    }
}

TEST_F(M3uSource, GuideAddressComesFromTheLineOrElseTheHeader)
{
    server.serve("/header.xml", guide);
    server.serve("/line.xml", "<tv></tv>");
    server.serve("/list.m3u", "#EXTM3U url-tvg=\"" + server.urlOf("/header.xml").toEncoded() +
                                  "\"\n#EXTINF:-1 tvg-id=\"one.tr\",One\nhttp://h/1\n#EXTINF:-1,No id\nhttp://h/2\n");
    server.serve("/plain.m3u", "#EXTINF:-1 tvg-id=\"one.tr\",One\nhttp://h/1\n");

    // The channel without an id causes no guide download at all, even though the header names one.
    EXPECT_TRUE(awaitTask(sourceOf("/list.m3u")->epg(2)).isEmpty());
    EXPECT_TRUE(server.requestsTo("/header.xml").isEmpty());
    EXPECT_EQ(awaitTask(sourceOf("/list.m3u")->epg(1)).size(), 3);
    // An address given to the source takes the place of the header's. This guide is empty, so
    // nothing is found.
    EXPECT_TRUE(awaitTask(sourceOf("/list.m3u", server.urlOf("/line.xml").toString())->epg(1)).isEmpty());
    EXPECT_EQ(server.requestsTo("/line.xml").size(), 1);
    EXPECT_TRUE(awaitTask(sourceOf("/plain.m3u")->epg(1)).isEmpty()); // no guide named anywhere
    qsizetype guideRequests = 0;
    for (const RecordedRequest &request : server.requests())
        guideRequests += request.path.endsWith(".xml");
    // Two guide requests: one to the header's address and one to the address given to the source.
    EXPECT_EQ(guideRequests, 2);
}

TEST_F(M3uSource, GuideFailuresLeaveAnEmptyGuideForTheSourcesLife)
{
    server.serve("/list.m3u", "#EXTINF:-1 tvg-id=\"one.tr\",One\nhttp://h/1\n");
    server.serve("/missing.xml", "no", FakePlaylistServer::Encoding::plain, 404);
    // A gzip stream cut to its first 40 bytes is served with no encoding marker, so it can only
    // fail to decompress.
    server.serve("/broken.xml", FakePlaylistServer::gzip(guide).left(40), FakePlaylistServer::Encoding::plain);
    for (const QByteArray &path : {QByteArray("/missing.xml"), QByteArray("/broken.xml")}) {
        const auto source = sourceOf("/list.m3u", server.urlOf(path).toString());
        EXPECT_TRUE(awaitTask(source->epg(1)).isEmpty()) << path.constData();
        EXPECT_TRUE(awaitTask(source->epg(1)).isEmpty()) << path.constData();
        // One request over two calls shows that a failed guide is remembered as empty and not
        // fetched again.
        EXPECT_EQ(server.requestsTo(path).size(), 1) << path.constData();
    }
}

TEST_F(M3uSource, GuideOverTheCapIsNotRead)
{
    server.serve("/list.m3u", "#EXTINF:-1 tvg-id=\"one.tr\",One\nhttp://h/1\n");
    server.serveLargeGuide("/large.xml", M3uCatalog::guideCap + 1, "one.tr");
    const auto source = sourceOf("/list.m3u", server.urlOf("/large.xml").toString());
    // The first call is given 180 s because the whole oversized guide is sent.
    EXPECT_TRUE(awaitTask(source->epg(1), 180000).isEmpty()); // 120 MiB over loopback takes a while
    EXPECT_TRUE(awaitTask(source->epg(1)).isEmpty());
    EXPECT_EQ(server.requestsTo("/large.xml").size(), 1);
    // The cap ended the transfer, not a failure of it.
    QList<TransportWatch::Outcome> guideOutcomes;
    for (const TransportWatch::Sent &sent : transport.sent())
        if (sent.url.path() == "/large.xml")
            guideOutcomes.append(sent.outcome);
    // The transport must record this transfer as stopped for size, not as a failed one.
    EXPECT_EQ(guideOutcomes, QList<TransportWatch::Outcome>{TransportWatch::Outcome::tooLarge});
}

TEST_F(M3uSource, GzipGuideIsReadPastTheDownloadCap)
{
    server.serve("/list.m3u", "#EXTINF:-1 tvg-id=\"one.tr\",One\nhttp://h/1\n");
    server.serveLargeGzipGuide("/large.xml.gz", M3uCatalog::guideCap + 1024 * 1024, "one.tr");
    const auto source = sourceOf("/list.m3u", server.urlOf("/large.xml.gz").toString());
    // The guide is served gzip-compressed and sized past guideCap. Both its first and last
    // programmes are still expected.
    EXPECT_EQ(titlesOf(awaitTask(source->epg(1))), QStringList({"First", "Last"}));
}

TEST_F(M3uSource, PlaylistFailureReachesTheGuideCaller)
{
    server.serve("/list.m3u", "", FakePlaylistServer::Encoding::plain, 403);
    // The guide address points at port 1 on loopback, and the test expects the playlist's 403 to
    // surface as a CatalogError.
    EXPECT_THROW(awaitTask(sourceOf("/list.m3u", "http://127.0.0.1:1/g.xml")->epg(1)), CatalogError);
}
