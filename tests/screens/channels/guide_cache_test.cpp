/*
 * Checks how GuideCache answers now and next from the fake panel. Answers are reused for a minute,
 * failures are remembered for the same minute, simultaneous asks share one request, lines do not
 * share entries, and nothing is fetched with no state entered. It also checks ChannelListModel:
 * its guide loading per row, keeping rows for the same channels, favourites, and filtering through
 * a ChannelNameIndex. Every test starts from one category of three channels with a guide only for
 * the first.
 */
#include "channel_line_fixture.h"
#include "screens/channels/channel_list_model.h"
#include "screens/channels/guide_cache.h"

#include <QSignalSpy>

namespace zelto::testing {
namespace {

class GuideCacheTest : public ChannelLineTest
{
protected:
    GuideCacheTest()
    {
        // The fixture counts streams from 1, so the ids are 1, 2 and 3.
        ids = addCategory("1", "Ulusal", {"TR: Show TV", "Kanal D", "ATV"});
        // Haberler ran from 600 s ago until 1200 s ahead and Film starts at +1200 s, so Haberler
        // is now and Film is next.
        setGuide(ids[0], {programme("Haberler", -600, 1200, "Günün haberleri"), programme("Film", 1200, 5000)});
    }

    // Waits for the cache's answer for a live channel with this id.
    NowNext ask(qint64 id) { return awaitTask(GuideCache::nowNext(Item{Kind::live, id, "x"})); }

    QList<qint64> ids;
};

TEST_F(GuideCacheTest, AnEntryIsReusedForSixtySecondsThenAskedAgain)
{
    enter();
    const NowNext first = ask(ids[0]);
    ASSERT_TRUE(first.now && first.next);
    EXPECT_EQ(first.now->title, "Haberler");
    EXPECT_EQ(first.now->description, "Günün haberleri");
    EXPECT_EQ(first.next->title, "Film");
    EXPECT_EQ(guideRequests(ids[0]), 1);

    // At 59.9 s after the fetch the entry is still reused. The next 100 ms reach exactly 60 s, and
    // then a second request goes out.
    clock.advance(59'900);
    EXPECT_EQ(ask(ids[0]), first);
    EXPECT_EQ(guideRequests(ids[0]), 1);
    clock.advance(100);
    ask(ids[0]);
    EXPECT_EQ(guideRequests(ids[0]), 2);
}

TEST_F(GuideCacheTest, AFailingGuideIsEmptyAndAskedAgainOnlyAfterAMinute)
{
    enter();
    // A reply of "{" is not valid JSON. The empty answer is held for a minute: no request is sent
    // 30 s later, and a new one is sent at 60 s.
    panel.script("get_short_epg", ScriptedReply::json("{"));
    const NowNext failed = ask(ids[0]);
    EXPECT_FALSE(failed.now || failed.next);
    clock.advance(30'000);
    EXPECT_FALSE(ask(ids[0]).now);
    EXPECT_EQ(guideRequests(ids[0]), 1);
    clock.advance(30'000);
    EXPECT_EQ(ask(ids[0]).now->title, "Haberler");
    EXPECT_EQ(guideRequests(ids[0]), 2);
}

TEST_F(GuideCacheTest, ViewsAskingAtOnceShareOneRequest)
{
    enter();
    // Both tasks start before either finishes, so the count stays 1 only if the second joins the
    // first one's pending request.
    RunningTask<NowNext> banner(GuideCache::nowNext(Item{Kind::live, ids[0], "x"}));
    RunningTask<NowNext> sheet(GuideCache::nowNext(Item{Kind::live, ids[0], "x"}));
    EXPECT_EQ(banner.result().now->title, "Haberler");
    EXPECT_EQ(sheet.result().now->title, "Haberler");
    EXPECT_EQ(guideRequests(ids[0]), 1);
}

TEST_F(GuideCacheTest, AnotherLineNeverShowsTheGuideOfItsChannelWithTheSameId)
{
    // A second panel with the same credentials gives the same channel id a different guide.
    FakePanel other{"u", "p"};
    other.setGuide(QString::number(ids[0]), {programme("Maç", -60, 600)});
    const qint64 otherLine = lineOn(other);
    AppState &app = enter();
    EXPECT_EQ(ask(ids[0]).now->title, "Haberler");

    const QList<Subscription> lines = app.usableSubs();
    const auto switched =
        std::find_if(lines.cbegin(), lines.cend(), [&](const Subscription &line) { return line.id == otherLine; });
    ASSERT_NE(switched, lines.cend());
    // Picking a line does not take effect at once, hence the wait for subId. The line is found
    // among usableSubs by the id lineOn returned.
    app.pickSub(*switched);
    ASSERT_TRUE(waitUntil([&] { return app.subId() == otherLine; }));
    EXPECT_EQ(ask(ids[0]).now->title, "Maç"); // within the minute of the first line's entry
    EXPECT_EQ(other.count("get_short_epg"), 1);
}

TEST_F(GuideCacheTest, NoSourceGivesNoGuide)
{
    // No state has been entered here, so the cache answers empty without asking the panel.
    const NowNext none = ask(ids[0]);
    EXPECT_FALSE(none.now || none.next);
    EXPECT_EQ(panel.count("get_short_epg"), 0);
}

TEST_F(GuideCacheTest, ListRowsAskOncePerChannelAndFollowTheStars)
{
    AppState &app = enter();
    ChannelListModel model;
    model.follow(&app);
    const QList<Item> channels{{Kind::live, ids[0], "TR: Show TV"}, {Kind::live, ids[1], "Kanal D"}};
    model.setChannels(channels);
    // The "TR: " tag is dropped from the shown name, and the upper-case role follows the shortened
    // name.
    EXPECT_EQ(model.data(model.index(0), ChannelListModel::NameRole), "Show TV");
    EXPECT_EQ(model.data(model.index(0), ChannelListModel::UpperNameRole), "SHOW TV");

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Two loads of the same row, the second made before any answer arrives, still make only one
    // request.
    model.loadGuide(0);
    model.loadGuide(0);
    ASSERT_TRUE(waitUntil([&] { return model.data(model.index(0), ChannelListModel::HasNowRole).toBool(); }));
    EXPECT_EQ(model.data(model.index(0), ChannelListModel::NowTitleRole), "Haberler");
    EXPECT_EQ(model.data(model.index(0), ChannelListModel::NextTitleRole), "Film");
    EXPECT_EQ(model.data(model.index(0), ChannelListModel::NextStartRole),
              hm(QDateTime::fromSecsSinceEpoch(clock.nowMs() / 1000 + 1200)));
    // After 61 s the cache entry is past its minute, yet the row does not ask again.
    clock.advance(61'000);
    model.loadGuide(0); // asked once for the life of the list, however old the entry
    EXPECT_EQ(guideRequests(ids[0]), 1);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setChannels(channels); // the same channels keep their rows
    EXPECT_EQ(reset.count(), 0);
    changed.clear();
    EXPECT_FALSE(model.data(model.index(1), ChannelListModel::FavouriteRole).toBool());
    // Toggling goes through to the app's favourites and reports the row through dataChanged.
    model.toggleFavourite(1);
    EXPECT_TRUE(model.data(model.index(1), ChannelListModel::FavouriteRole).toBool());
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(app.isFav(channels[1]));
}

TEST_F(GuideCacheTest, TheFilterListsMatchingRowsOnceTheNamesAreFolded)
{
    enter();
    ChannelListModel model;
    const QList<Item> channels{{Kind::live, 1, "TR: Show TV"}, {Kind::live, 2, "Kanal D"}, {Kind::live, 3, "Show Max"}};
    model.setChannels(channels);
    model.setQuery("show");
    EXPECT_EQ(model.count(), 3); // before the names are folded everything is listed
    // An index built from a different channel list is not applied, so all three rows stay.
    model.setNameIndex(std::make_shared<const ChannelNameIndex>(QList<Item>{channels[0]})); // another list's
    EXPECT_EQ(model.count(), 3);
    // With an index of these channels, "show" keeps rows 0 and 2. listed and channelAt follow the
    // filtered order, so filtered row 1 is channel 3.
    model.setNameIndex(std::make_shared<const ChannelNameIndex>(channels));
    EXPECT_EQ(model.count(), 2);
    EXPECT_EQ(model.listed(), (QList<Item>{channels[0], channels[2]}));
    EXPECT_EQ(model.channelAt(1).id, 3);
    // An empty query lists every channel again.
    model.setQuery("");
    EXPECT_EQ(model.count(), 3);
}

} // namespace
} // namespace zelto::testing
