/*
 * Checks the guide helpers that need no network against a fixed noon. These are: NowNext::at
 * choosing the running and following programme, progressAt's fraction, hm's clock text, and
 * ChannelNameIndex's search over raw names. Each parameterised case gives a guide and the titles
 * expected, with "-" meaning none.
 */
#include "common/printers.h"
#include "screens/channels/channel_name_index.h"
#include "screens/channels/now_next.h"

#include <gtest/gtest.h>

namespace zelto::testing {
namespace {

const QDateTime noon(QDate(2026, 3, 14), QTime(12, 0));

// Minutes count from noon with no description: at("x", -30, 30) runs 11:30 to 12:30.
Programme at(const QString &title, int startMin, int stopMin)
{
    return {title, {}, noon.addSecs(startMin * 60), noon.addSecs(stopMin * 60)};
}

QString titleOf(const std::optional<Programme> &programme)
{
    // "-" stands for an empty slot so that cases can compare plain strings.
    return programme ? programme->title : QStringLiteral("-");
}

struct PairCase {
    const char *name;
    QList<Programme> programmes;
    const char *now;
    const char *next;
};

class NowNextPick : public ::testing::TestWithParam<PairCase>
{
};

TEST_P(NowNextPick, PicksTheRunningAndTheFollowingProgramme)
{
    const NowNext pair = NowNext::at(GetParam().programmes, noon);
    EXPECT_EQ(titleOf(pair.now), GetParam().now);
    EXPECT_EQ(titleOf(pair.next), GetParam().next);
}

// A programme stopping at noon is over and one starting at noon is next, not now. Film at +30 is
// next rather than overlap at +10, because overlap starts while news is still running. When two
// programmes are running, the first in the list is now and the other is not taken as next.
INSTANTIATE_TEST_SUITE_P(
    Guides, NowNextPick,
    ::testing::Values(
        PairCase{"nothingRunsNextStartsAtOrAfterNow", {at("old", -120, -60), at("later", 60, 120)}, "-", "later"},
        PairCase{"anOverlapWithTheRunningOneIsSkipped",
                 {at("news", -30, 30), at("overlap", 10, 50), at("film", 30, 90)},
                 "news",
                 "film"},
        PairCase{"startingNowIsNextNotNow", {at("ended", -60, 0), at("starts", 0, 60)}, "-", "starts"},
        PairCase{"theFirstRunningInListOrderWins", {at("b", -10, 10), at("a", -20, 20)}, "b", "-"},
        PairCase{"emptyGuide", {}, "-", "-"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NowNextProgress, WholeSecondsClampedAndAtLeastOneSecondLong)
{
    const auto progress = [](const Programme &now, const QDateTime &t) { return NowNext{now, {}}.progressAt(t); };
    // From -15 to +45 minutes is 3600 s, and noon is 900 s in, which gives 0.25.
    EXPECT_DOUBLE_EQ(progress(at("p", -15, 45), noon), 0.25);
    EXPECT_DOUBLE_EQ(progress(at("p", -60, -1), noon), 1.0); // passed its stop while shown
    // Before its start a programme shows 0.
    EXPECT_DOUBLE_EQ(progress(at("p", 5, 60), noon), 0.0);
    // A 400 ms programme counts as one second long. At 900 ms in, 0 whole seconds have passed; at
    // 1500 ms, 1 whole second has passed, giving 1.0.
    const Programme instant{"p", {}, noon, noon.addMSecs(400)};
    EXPECT_DOUBLE_EQ(progress(instant, noon.addMSecs(900)), 0.0); // 0 whole seconds of 1
    EXPECT_DOUBLE_EQ(progress(instant, noon.addMSecs(1500)), 1.0);
    // With no running programme the progress is 0.
    EXPECT_DOUBLE_EQ(NowNext{}.progressAt(noon), 0.0);
}

TEST(NowNextClock, HoursAndMinutesWithTwoDigits)
{
    EXPECT_EQ(hm(QDateTime(QDate(2026, 1, 1), QTime(7, 5))), "07:05");
    EXPECT_EQ(hm(QDateTime(QDate(2026, 1, 1), QTime(0, 5))), "00:05");
    EXPECT_EQ(hm(QDateTime(QDate(2026, 1, 1), QTime(23, 59), Qt::UTC)), "23:59"); // its own zone
}

TEST(ChannelNameIndex, FindsTheFoldedQueryInTheRawNames)
{
    const QList<Item> channels{{Kind::live, 1, "TR: Show TV"},   {Kind::live, 2, "İstanbul Haber"},
                               {Kind::live, 3, "Çocuk Kanalı"},  {Kind::live, 4, "Sport 1 show"},
                               {Kind::live, 5, "SHOW MAX show"}, {Kind::live, 6, "Müzik"}};
    const ChannelNameIndex index(channels);
    EXPECT_EQ(index.matching("show"), (QList<int>{0, 3, 4})); // a name that holds it twice is listed once
    // A dotted İ in a name is found with I, a dotless ı with i, and ü with u.
    EXPECT_EQ(index.matching("ISTANBUL"), QList<int>{1});
    EXPECT_EQ(index.matching("çocuk kanali"), QList<int>{2});
    EXPECT_EQ(index.matching("tr:"), QList<int>{0});        // the raw name, with its tag
    EXPECT_EQ(index.matching("muzik"), QList<int>{5});      // the last name
    EXPECT_EQ(index.matching("tv istanbul"), QList<int>{}); // never across two names
    EXPECT_EQ(index.matching("tvistanbul"), QList<int>{});
    // An empty query matches every row, while a default-built index has no rows to match.
    EXPECT_EQ(index.matching(""), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ChannelNameIndex().matching("a"), QList<int>{});
}

} // namespace
} // namespace zelto::testing
