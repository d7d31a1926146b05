// What the viewer does on the grid: the focus selects the tile that is heard, the channel
// keys move a tile to the next free channel, the menu key picks one from all channels; and
// a stream that does not open, or a portal channel without a link, fails its own tile only.
#include "fakes/portal/fake_portal.h"
#include "multi_view_fixture.h"

#include <QColor>
#include <QJsonArray>
#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

class MultiViewInputTest : public MultiViewTest
{
protected:
    // Television layout with real engines.
    MultiViewInputTest() : MultiViewTest(true) {}

    // True when each playing tile's volume is 100 for the heard tile and 0 for the others; it is
    // polled because volumes are applied asynchronously.
    bool onlyHeard(int heard)
    {
        for (const int index : playing()) {
            if (volumeOf(index) != (index == heard ? 100 : 0))
                return false;
        }
        return true;
    }
};

TEST_F(MultiViewInputTest, TheFocusedTileIsSelectedFramedInGoldAndTheOnlyOneHeard)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    EXPECT_TRUE(waitFor([this] { return onlyHeard(0); }));
    EXPECT_TRUE(tileData(0, MultiViewTileModel::SelectedRole).toBool());

    screen().click(Qt::Key_Right);
    ASSERT_EQ(screen().focusedName(), "multiviewTile1");
    EXPECT_EQ(multiView()->selection(), 1);
    EXPECT_TRUE(waitFor([this] { return onlyHeard(1); }));
    EXPECT_TRUE(tileData(1, MultiViewTileModel::SelectedRole).toBool());
    EXPECT_FALSE(tileData(0, MultiViewTileModel::SelectedRole).toBool());
    // The selected tile's name is drawn in gold, the others in white.
    EXPECT_EQ(within(1, "multiviewName")->property("color").value<QColor>(), QColor("#FFC21A"));
    EXPECT_EQ(within(0, "multiviewName")->property("color").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(playing(), (QList<int>{0, 1, 2, 3})) << "with a stream for every tile nothing stops";

    // Up from the top row leaves the grid for the bar; the selection stays.
    screen().click(Qt::Key_Up);
    EXPECT_FALSE(screen().focusedName().startsWith("multiviewTile"));
    EXPECT_EQ(multiView()->selection(), 1);
}

// Fewer tiles than the selected one's place: the first tile becomes the selected one, framed
// in gold and the one heard.
TEST_F(MultiViewInputTest, FewerTilesSelectTheFirstTileAndHearIt)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    // Clicks the centre of tile 3 in scene coordinates, so the pointer rather than the keys does
    // the selecting.
    const QPointF lastTile = tile(3)->mapToScene({tile(3)->width() / 2, tile(3)->height() / 2});
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {}, lastTile.toPoint());
    ASSERT_EQ(multiView()->selection(), 3);
    ASSERT_TRUE(waitFor([this] { return onlyHeard(3); }));

    // The chip clicked as the tile was: the pointer takes the keys there, so none are handed on
    // from the tile that goes to another one.
    QQuickItem *chip = screen().item(QStringLiteral("multiviewCount2"));
    // The chip labelled for two tiles shrinks the grid to two tiles, which removes the selected
    // tile 3.
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      chip->mapToScene({chip->width() / 2, chip->height() / 2}).toPoint());
    ASSERT_EQ(multiView()->tiles()->count(), 2);
    // With the selected position gone, the selection falls back to the first tile.
    EXPECT_EQ(multiView()->selection(), 0);
    EXPECT_TRUE(tileData(0, MultiViewTileModel::SelectedRole).toBool());
    EXPECT_TRUE(waitUntilPlaying({0, 1}));
    EXPECT_TRUE(waitFor([this] { return onlyHeard(0); })) << screen().focusedName().toStdString();
    EXPECT_EQ(multiView()->selection(), 0);
}

TEST_F(MultiViewInputTest, ChannelKeysMoveATileToTheNextChannelNoOtherTileShows)
{
    open(channels(6, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    const Engine *before = tileEngine(0);
    // The tiles show positions 0 to 3; the next position shown by no other tile is 4.
    screen().click(Qt::Key_ChannelUp);
    EXPECT_EQ(channelOf(0), 4);
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    EXPECT_NE(tileEngine(0), before) << "the new channel opens on a new engine";
    screen().click(Qt::Key_PageUp);
    EXPECT_EQ(channelOf(0), 5);
    // After 5, the list wraps around to 0, which tile 0 has just left.
    screen().click(Qt::Key_MediaNext);
    EXPECT_EQ(channelOf(0), 0) << "round past the end";
    // Going back from 0 skips 3, 2 and 1 because the other tiles show them, landing on 5.
    screen().click(Qt::Key_ChannelDown);
    EXPECT_EQ(channelOf(0), 5) << "1, 2 and 3 are on the other tiles, 4 is free again";
    screen().click(Qt::Key_MediaPrevious);
    EXPECT_EQ(channelOf(0), 4);
    EXPECT_EQ(tileData(0, MultiViewTileModel::ChannelNameRole).toString(), "Kanal 5");
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
}

// Default desktop layout.
class MultiViewTwoChannelsTest : public MultiViewTest
{
};

TEST_F(MultiViewTwoChannelsTest, AChannelKeyKeepsTheChannelWhenEveryOtherOneIsShown)
{
    open(channels(2, 2));
    ASSERT_TRUE(waitUntilPlaying({0, 1}));
    screen().click(Qt::Key_ChannelUp);
    // With both channels shown there is no free one, so the channel key leaves tile 0 as it is.
    EXPECT_EQ(channelOf(0), 0);
    EXPECT_EQ(channelOf(1), 1);
    EXPECT_TRUE(waitUntilPlaying({0, 1}));
}

TEST_F(MultiViewInputTest, AHeldChannelKeyMovesTheTileOnce)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    const size_t made = tileEngines().size();
    // One press, three auto-repeats and a release move the tile only once.
    screen().press(Qt::Key_ChannelUp);
    for (int repeat = 0; repeat < 3; ++repeat)
        screen().repeat(Qt::Key_ChannelUp);
    screen().release(Qt::Key_ChannelUp);
    EXPECT_EQ(channelOf(0), 4);
    EXPECT_EQ(tileEngines().size(), made + 1) << "one new engine, not one per repeat";
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
}

TEST_F(MultiViewInputTest, TheMenuKeyPutsAnyChannelOnTheTile)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Right);
    // The picker opens with the focus on the row of the tile's own channel.
    screen().click(Qt::Key_Menu);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewPickRow1"))) << "the tile's channel has the focus";
    // The picker lists all eight channels, not just the free ones.
    EXPECT_EQ(screen().item(QStringLiteral("multiviewPickList"))->property("count").toInt(), 8);

    // Closing without a choice changes nothing.
    screen().click(Qt::Key_Back);
    ASSERT_TRUE(waitFor([this] { return !screen().item(QStringLiteral("multiviewPicker")); }));
    EXPECT_EQ(channelOf(1), 1);
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile1")));

    // Another tile may show the same channel after a pick.
    screen().click(Qt::Key_Info);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewPickRow1")));
    screen().click(Qt::Key_Up);
    ASSERT_EQ(screen().focusedName(), "multiviewPickRow0");
    // Picking position 0 is allowed even though tile 0 already shows it.
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return channelOf(1) == 0; }));
    EXPECT_EQ(channelOf(0), 0);
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile1")));
}

// Down through a picker longer than the screen: the row with the keys scrolls into view, drawn
// whole after every key.
TEST_F(MultiViewInputTest, ThePickerScrollsTheRowWithTheKeysIntoView)
{
    // Forty channels make the picker longer than the screen.
    open(channels(40, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Menu);
    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewPickRow0")));
    for (int row = 1; row <= 20; ++row) {
        screen().click(Qt::Key_Down);
        // Each Down must land on the next row, which is only focusable once it has been scrolled
        // fully into view.
        ASSERT_EQ(screen().focusedName(), QStringLiteral("multiviewPickRow%1").arg(row));
    }
}

TEST_F(MultiViewInputTest, AStreamThatDoesNotOpenFailsOnlyItsTile)
{
    MultiViewScreen screen = channels(4, 4);
    const auto playable = screen.urlOf;
    screen.urlOf = [this, playable](const Item &channel) {
        // Channel id 2 is on tile 1 and points at a file that does not exist.
        return channel.id == 2 ? media.url(QStringLiteral("missing.ts")) : playable(channel);
    };
    open(screen);
    EXPECT_TRUE(waitFor([this] { return tileData(1, MultiViewTileModel::FailedRole).toBool(); }));
    EXPECT_TRUE(within(1, "multiviewError")->isVisible());
    // A failed tile shows its error instead of a loading spinner.
    EXPECT_FALSE(tileData(1, MultiViewTileModel::LoadingRole).toBool()) << "no spinner on a failed tile";
    for (const int index : {0, 2, 3})
        EXPECT_TRUE(waitFor([&] { return tileEngine(index) && tileEngine(index)->started(); })) << index;
    EXPECT_FALSE(within(0, "multiviewError")->isVisible());
    // The failed tile keeps its engine and is not retried.
    EXPECT_EQ(playing(), (QList<int>{0, 1, 2, 3})) << "the failed tile keeps its engine and is not retried";
}

// The tiles of a MAG portal line, whose channels are stored as "mag://" addresses.
class MultiViewPortalTest : public MultiViewTest
{
protected:
    // Builds four portal channel rows, adds a portal line whose identifier matches the fake
    // portal's, and makes that line the current one through the "sub" preference.
    MultiViewPortalTest() : MultiViewTest(true)
    {
        QJsonArray rows;
        for (int id = 1; id <= 4; ++id)
            rows.append(QJsonObject{{"id", QString::number(id)},
                                    {"name", QStringLiteral("TR: Kanal %1").arg(id)},
                                    {"cmd", command(id)},
                                    {"logo", ""},
                                    {"tv_genre_id", "10"}});
        portal.setChannels(rows);
        const qint64 magLine =
            addServiceLine({{"ext", "mag"}, {"portal", portal.portalAddress()}, {"mac", "00:1A:79:00:00:08"}});
        awaitTask(prefs->setInt("sub", magLine));
    }
    ~MultiViewPortalTest() override
    {
        // The fake portal collects protocol faults, and any of them fails the test.
        EXPECT_TRUE(portal.faults().isEmpty()) << portal.faults().join('\n').toStdString();
    }

    // The per-channel command the portal stores, and the key its links are looked up by.
    static QString command(qint64 id) { return QStringLiteral("ffrt http://portal/ch/%1").arg(id); }

    FakePortal portal{"00:1A:79:00:00:08"};
};

TEST_F(MultiViewPortalTest, EachTilePlaysAFreshLinkAndOneThePortalGivesNoneForFailsAlone)
{
    MultiViewScreen screen = channels(4, 4);
    const auto playable = screen.urlOf;
    // Links are registered for every channel except id 2, so the portal gives tile 1 nothing to
    // play.
    for (const Item &channel : screen.channels) {
        if (channel.id != 2)
            portal.setLink(command(channel.id), "ffmpeg " + playable(channel));
    }
    screen.urlOf = [](const Item &channel) { return QStringLiteral("mag://live/%1").arg(channel.id); };
    open(screen);
    EXPECT_TRUE(waitFor([this] { return tileData(1, MultiViewTileModel::FailedRole).toBool(); }));
    EXPECT_TRUE(within(1, "multiviewError")->isVisible());
    for (const int index : {0, 2, 3})
        EXPECT_TRUE(waitFor([&] { return tileEngine(index) && tileEngine(index)->started(); })) << index;
    // Four create_link calls: one per tile, the failing one included.
    EXPECT_EQ(portal.count("create_link"), 4);
}

} // namespace
