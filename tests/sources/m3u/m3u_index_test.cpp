/*
 * Checks M3uIndex::build, which turns playlist bytes into a shared read-only index. The index
 * holds items by kind in playlist order with per-kind ids from 1, the groups, episodes keyed by
 * series and season, address and guide-channel lookups by id, and the header's guide address. Most
 * tests read the edge_cases.m3u resource, while the last one measures the heap peak of building
 * from large inputs that yield no rows.
 */
#include "common/catalog_test_kit.h"
#include "common/heap_peak.h"
#include "sources/m3u/index.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::namesOf;

namespace {

std::shared_ptr<const M3uIndex> indexOf(const QByteArray &playlist)
{
    return M3uIndex::build(playlist);
}

std::shared_ptr<const M3uIndex> edgeCases()
{
    QFile file(QStringLiteral(":/fixtures/edge_cases.m3u"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return indexOf(file.readAll());
}

// Joins the episode id and its number so a single comparison checks both.
QStringList idsOf(const QList<Episode> &episodes)
{
    QStringList ids;
    for (const Episode &episode : episodes)
        ids << QStringLiteral("%1#%2").arg(episode.id).arg(episode.num);
    return ids;
}

} // namespace

TEST(M3uIndex, SortsTheEdgeCasesIntoKindsInPlaylistOrder)
{
    const auto index = edgeCases();
    EXPECT_EQ(index->headerEpg(), "http://a/g.xml"); // behind a byte-order mark; the second header key ignored
    EXPECT_EQ(namesOf(index->byKind(Kind::live)),
              QStringList({"Channel One", "Only Tvg Name", "third", "Grouped Later", "Keeps Its Group", "Hello, World",
                           "stream-without-info"}));
    EXPECT_EQ(namesOf(index->byKind(Kind::movie)), QStringList({"Film 2020", "Stream", "No Dot"}));
    // The two series named Show are separate items, ids 1 and 4, because they sit in different
    // groups.
    EXPECT_EQ(namesOf(index->byKind(Kind::series)), QStringList({"Show", "Show 5", "S01E01", "Show"}));
    EXPECT_EQ(index->groups(Kind::live), QStringList({"News", "Diğer", "Sports", "Movies", "Greetings, Worldwide"}));
    EXPECT_EQ(index->groups(Kind::series), QStringList({"Shows", "Other Shows"}));
}

TEST(M3uIndex, ItemsCarryTheirFields)
{
    const auto index = edgeCases();
    const QList<Item> &live = index->byKind(Kind::live);
    // The extension comes from the address, and the category is the group title.
    EXPECT_EQ(live[0], (Item{Kind::live, 1, "Channel One", "http://logo/1.png", "", "m3u8", "", "News"}));
    EXPECT_EQ(live[6].id, 7);
    const QList<Item> &movies = index->byKind(Kind::movie);
    QStringList exts;
    for (const Item &movie : movies)
        exts << movie.ext;
    EXPECT_EQ(exts, QStringList({"mkv", "m3u8", "mp4"}));
    // Ids count within each kind, so the third movie has id 3 whatever live items came before it.
    EXPECT_EQ(movies[2].id, 3);
    const QList<Item> &series = index->byKind(Kind::series);
    EXPECT_EQ(series[0], (Item{Kind::series, 1, "Show", "http://logo/show3.png", "", "mp4", "", "Shows"}));
    EXPECT_EQ(series[3].id, 4);
    EXPECT_EQ(series[3].category, "Other Shows");
}

TEST(M3uIndex, EpisodesJoinTheirSeriesBySeasonAndNumber)
{
    const auto index = edgeCases();
    // The result is keyed by season number as text.
    const auto show = index->episodesBySeries(1);
    ASSERT_EQ(show.keys(), QStringList({"1"}));
    EXPECT_EQ(idsOf(show["1"]), QStringList({"e1_10#2", "e1_9#3"})); // sorted by number, not by arrival
    EXPECT_EQ(show["1"][0], (Episode{"e1_10", "Show S01E02", "mp4", "http://logo/show2.png", "", "", 2}));
    EXPECT_EQ(idsOf(index->episodesBySeries(2)["1"]), QStringList({"e2_11#1"})); // no marker: next free number
    EXPECT_EQ(index->episodesBySeries(2)["1"][0].ext, "mkv");
    EXPECT_EQ(idsOf(index->episodesBySeries(3)["1"]), QStringList({"e3_12#1"}));
    EXPECT_EQ(idsOf(index->episodesBySeries(4)["1"]), QStringList({"e4_13#4"}));
    // A missing series and id 0 both give an empty map.
    EXPECT_TRUE(index->episodesBySeries(5).isEmpty());
    EXPECT_TRUE(index->episodesBySeries(0).isEmpty());
}

TEST(M3uIndex, AddressesAndGuideChannelsByItem)
{
    const auto index = edgeCases();
    EXPECT_EQ(index->liveUrl(1), "http://host/live/1");
    EXPECT_EQ(index->liveUrl(7), "http://host/bare/stream-without-info");
    EXPECT_EQ(index->movieUrl(2), "http://host/movie/u/p/7.m3u8?token=1");
    EXPECT_EQ(index->episodeUrl("e1_9"), "http://host/s/show-3.mp4");
    EXPECT_EQ(index->episodeUrl("e4_13"), "http://host/s/show-4.mp4");
    for (const qint64 id : {0, 8, -1})
        EXPECT_EQ(index->liveUrl(id), "") << id;
    // Ids must match exactly: an e prefix, no leading zeros, both numbers present, nothing
    // trailing, and an existing pairing of series and address.
    for (const char *id : {"e1_11", "e01_9", "e1_09", "e1_", "e_9", "x1_9", "e1_9 ", "e2_99"})
        EXPECT_EQ(index->episodeUrl(id), "") << id;
    EXPECT_EQ(index->tvg(1), "one.tr");
    EXPECT_EQ(index->tvg(2), "");
    EXPECT_EQ(index->tvg(6), "hello.tr");
    // Only distinct, non-empty guide ids end up in the set.
    EXPECT_EQ(index->guideChannels(), QSet<QByteArray>({"one.tr", "hello.tr"}));
}

TEST(M3uIndex, InGroupKeepsPlaylistOrder)
{
    const auto index = edgeCases();
    EXPECT_EQ(namesOf(index->inGroup(Kind::live, "News")), QStringList({"Channel One", "Only Tvg Name"}));
    EXPECT_EQ(namesOf(index->inGroup(Kind::series, "Shows")), QStringList({"Show", "Show 5", "S01E01"}));
    EXPECT_TRUE(index->inGroup(Kind::movie, "News").isEmpty());
}

TEST(M3uIndex, GroupsAndShowsAreTheTextsTheirBytesDecodeTo)
{
    // Two different malformed bytes both decode to U+FFFD: one group and one series.
    const auto index = indexOf("#EXTINF:-1 group-title=\"Spor\xB2\",A\nhttp://h/1\n"
                               "#EXTINF:-1 group-title=\"Spor\xB6\",B\nhttp://h/2\n"
                               "#EXTINF:-1 group-title=\"Dizi\xB2\",Show\xB2 S01E01\nhttp://h/3.mp4\n"
                               "#EXTINF:-1 group-title=\"Dizi\xB6\",Show\xB6 S01E02\nhttp://h/4.mp4\n");
    const QString sport = QStringLiteral("Spor\uFFFD");
    EXPECT_EQ(index->groups(Kind::live), QStringList({sport}));
    // Grouping uses the decoded text, so the two byte forms become one group holding both
    // channels.
    EXPECT_EQ(namesOf(index->inGroup(Kind::live, sport)), QStringList({"A", "B"}));
    EXPECT_EQ(index->byKind(Kind::series).size(), 1);
    EXPECT_EQ(index->episodesBySeries(1)["1"].size(), 2);
}

TEST(M3uIndex, EpisodeIdsCountEveryAddressBefore)
{
    // The episode's address is the fourth in the file. Three addresses come before it, including
    // the one with no info line, so its id is e1_3 in season 2 with number 7.
    const auto index = indexOf("#EXTINF:-1,A\nhttp://h/1\n#EXTINF:-1,B\nhttp://h/2.mkv\nhttp://h/3\n"
                               "#EXTINF:-1,Dizi S02E07\nhttp://h/4.mp4\n");
    EXPECT_EQ(idsOf(index->episodesBySeries(1)["2"]), QStringList({"e1_3#7"}));
}

TEST(M3uIndex, EmptyAndHeaderOnlyPlaylists)
{
    // These are an empty file, a header with a CRLF ending, a lone byte-order mark, and an info
    // line with no address after it.
    for (const QByteArray &playlist : {QByteArray(), QByteArray("#EXTM3U\r\n"), QByteArray("\xEF\xBB\xBF"),
                                       QByteArray("#EXTINF:-1,Pending name without address\n")}) {
        const auto index = indexOf(playlist);
        for (const Kind kind : {Kind::live, Kind::movie, Kind::series})
            EXPECT_TRUE(index->byKind(kind).isEmpty()) << playlist.constData();
        EXPECT_EQ(index->headerEpg(), "");
    }
}

// Every input is 8 MiB or more but yields no rows, so building must stay under 1 MiB at its peak,
// well below a copy of the input.
TEST(M3uIndex, LinesThatMakeNoRowsCostNoMemory)
{
    const struct {
        const char *shape;
        QByteArray playlist;
    } cases[] = {
        {"line ends alone", QByteArray("\r\n").repeated(4 << 20)},
        {"a section title of one line", "#EXTM3U\n" + QByteArray(8 << 20, '=')},
        {"comments", QByteArray("#\n").repeated(4 << 20)},
        {"blank lines of white space", QByteArray(" \n").repeated(4 << 20)},
        {"section titles", QByteArray("== News ==\r\n").repeated(1 << 20)},
    };
    for (const auto &c : cases) {
        // The index is kept outside the lambda so the measured work is the build and its result
        // can be checked afterwards.
        std::shared_ptr<const M3uIndex> index;
        const auto peak = zelto::testing::heapPeakOf([&] { index = indexOf(c.playlist); });
        // heapPeakOf gives an empty result where heap use cannot be counted, and then the test is
        // skipped.
        if (!peak)
            GTEST_SKIP() << zelto::testing::heapNotCounted;
        EXPECT_LT(*peak, 1 << 20) << c.shape;
        EXPECT_TRUE(index->byKind(Kind::live).isEmpty()) << c.shape;
    }
}
