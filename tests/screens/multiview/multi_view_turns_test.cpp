// Taking turns when the line allows fewer streams than there are tiles: which tiles play,
// how the turn moves every 10 s, what an idle tile shows, and a selected idle tile starting
// at once.
#include "multi_view_fixture.h"

#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

class MultiViewTurnsTest : public MultiViewTest
{
protected:
    MultiViewTurnsTest() : MultiViewTest(true) {}

    bool showsNext(int index) { return within(index, "multiviewNext")->isVisible(); }

    bool showsLastFrame(int index)
    {
        return tileData(index, MultiViewTileModel::HasFrameRole).toBool() &&
               within(index, "multiviewFrame")->isVisible();
    }

    void nextTurn() { clock.advance(MultiViewState::turnEveryMs); }
};

TEST_F(MultiViewTurnsTest, TwoConnectionsOverSixTilesKeepTheSelectedOneAndTurnTheOther)
{
    open(channels(8, 2));
    // The chips offer six tiles only from six connections; the state takes any count.
    multiView()->count(6);
    ASSERT_EQ(multiView()->tiles()->count(), 6);
    ASSERT_TRUE(multiView()->rotating());
    int mostPlaying = 0;
    QObject watch;
    QObject::connect(multiView()->tiles(), &QAbstractItemModel::dataChanged, &watch,
                     [&] { mostPlaying = std::max(mostPlaying, int(playing().size())); });

    ASSERT_TRUE(waitUntilPlaying({0, 1}));
    // The turn starts at the selected tile, so the first step keeps the same two.
    const QList<QList<int>> turns{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 1}};
    for (const QList<int> &turn : turns) {
        nextTurn();
        ASSERT_TRUE(waitUntilPlaying(turn)) << ::testing::PrintToString(turn);
        if (turn == QList<int>{0, 3}) {
            EXPECT_TRUE(showsLastFrame(2)) << "the tile that just played keeps its picture";
            EXPECT_TRUE(showsNext(2));
            EXPECT_FALSE(showsLastFrame(4)) << "a tile that never played shows its logo";
            EXPECT_TRUE(within(4, "multiviewLogo")->isVisible());
        }
    }
    EXPECT_EQ(mostPlaying, 2);
}

TEST_F(MultiViewTurnsTest, OneConnectionPlaysOneTileAtATimeAndTheSelectedTileTakesTheTurn)
{
    open(channels(8, 1));
    ASSERT_EQ(multiView()->tiles()->count(), 4);
    ASSERT_TRUE(waitUntilPlaying({0}));
    for (const int idle : {1, 2, 3}) {
        EXPECT_TRUE(showsNext(idle));
        EXPECT_FALSE(showsLastFrame(idle));
    }
    EXPECT_FALSE(showsNext(0));

    nextTurn();
    ASSERT_TRUE(waitUntilPlaying({1}));
    EXPECT_TRUE(showsLastFrame(0));
    EXPECT_TRUE(showsNext(0));
    nextTurn();
    ASSERT_TRUE(waitUntilPlaying({2}));

    // Selecting the idle tile 1 makes it play at once, and the turn goes on from there.
    screen().click(Qt::Key_Right);
    ASSERT_EQ(multiView()->selection(), 1);
    ASSERT_TRUE(waitUntilPlaying({1}));
    clock.advance(MultiViewState::turnEveryMs - 1);
    QTest::qWait(0);
    EXPECT_EQ(playing(), QList<int>{1});
    clock.advance(1);
    ASSERT_TRUE(waitUntilPlaying({2}));

    // The selected tile is idle now: a new channel waits for its turn, showing its logo.
    screen().click(Qt::Key_ChannelUp);
    EXPECT_EQ(channelOf(1), 4) << "the first channel after its own that no tile shows";
    EXPECT_EQ(tileData(1, MultiViewTileModel::ChannelNameRole).toString(), "Kanal 5");
    EXPECT_EQ(tileEngine(1), nullptr);
    EXPECT_FALSE(showsLastFrame(1));
    EXPECT_TRUE(within(1, "multiviewLogo")->isVisible());
}

TEST_F(MultiViewTurnsTest, SelectingAnIdleTileWithTwoConnectionsStartsItAtOnceAndHearsIt)
{
    open(channels(8, 2));
    ASSERT_TRUE(waitUntilPlaying({0, 1}));
    screen().click(Qt::Key_Down);
    ASSERT_EQ(screen().focusedName(), "multiviewTile2");
    ASSERT_TRUE(waitUntilPlaying({0, 2}));
    EXPECT_TRUE(showsLastFrame(1));
    EXPECT_TRUE(waitFor([this] { return volumeOf(2) == 100 && volumeOf(0) == 0; }));
}

} // namespace
