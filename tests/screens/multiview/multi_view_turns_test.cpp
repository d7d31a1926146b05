// Taking turns when the line allows fewer streams than there are tiles: which tiles play,
// how the turn moves every 10 s, what an idle tile shows, a selected idle tile starting at
// once, and an older turn that never undoes a newer one.
#include "common/event_queue.h"
#include "multi_view_fixture.h"
#include "support/completion_signal.h"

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

    // Selecting the idle tile 1 makes it play at once, and the turn goes on from there. The
    // wait for its picture moves fake time on by the pause before the start and more, as far
    // as real time lets the stream open, so the next turn is counted from the selection.
    screen().click(Qt::Key_Right);
    const qint64 selectedAt = clock.monotonicMs();
    ASSERT_EQ(multiView()->selection(), 1);
    ASSERT_TRUE(waitUntilPlaying({1}));
    clock.advance(selectedAt + MultiViewState::turnEveryMs - 1 - clock.monotonicMs());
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

// Tiles on fake engines, whose first pictures and frames the test gives.
class MultiViewFakeTurnsTest : public MultiViewTest
{
protected:
    MultiViewFakeTurnsTest() : MultiViewTest(true, true) {}

    // Waits until exactly these tiles have an engine asked to open its stream, and shows their
    // first pictures.
    bool picturesOn(const QList<int> &tiles)
    {
        const bool opened = waitFor([&] {
            return playing() == tiles && std::all_of(tiles.cbegin(), tiles.cend(), [this](int index) {
                       return !fakeTileEngine(index)->opened.isEmpty();
                   });
        });
        for (const int index : tiles) {
            if (opened && !fakeTileEngine(index)->started())
                fakeTileEngine(index)->startPlaying(1'000, 0);
        }
        return opened;
    }

    void nextTurn() { clock.advance(MultiViewState::turnEveryMs); }
};

TEST_F(MultiViewFakeTurnsTest, ATurnStillTakingALastFrameStopsNoTileThatANewerTurnPlays)
{
    open(channels(8, 2));
    ASSERT_TRUE(picturesOn({0, 1}));
    const auto frameTaken = std::make_shared<CompletionSignal>();
    fakeTileEngine(1)->frameHold = frameTaken;
    nextTurn(); // to tile 1, which plays already
    nextTurn(); // to tile 2: tile 1 is to stop once its last frame is in
    ASSERT_TRUE(waitFor([this] { return fakeTileEngine(1)->framesTaken == 1; }));

    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile0")));
    screen().click(Qt::Key_Right); // tile 1 is selected: it plays on
    ASSERT_EQ(multiView()->selection(), 1);
    nextTurn(); // to tile 3: tile 0 stops, and tile 3 starts after the pause
    clock.advance(MultiViewState::settleMs);
    ASSERT_TRUE(picturesOn({1, 3}));

    frameTaken->fire(); // the older turn goes on
    drainEventQueue();
    clock.advance(MultiViewState::settleMs);
    drainEventQueue();
    EXPECT_EQ(playing(), (QList<int>{1, 3}));
}

// The channel keys on a tile whose turn ends while its last frame is still being taken: the
// tile shows its new channel's logo, not the old channel's picture.
TEST_F(MultiViewFakeTurnsTest, AChannelStepDuringTheLastFrameKeepsNoPictureOfTheChannelLeft)
{
    open(channels(8, 1));
    ASSERT_TRUE(picturesOn({0}));
    fakeTileEngine(0)->frameJpeg = jpegOf(Qt::red);
    const auto frameTaken = std::make_shared<CompletionSignal>();
    fakeTileEngine(0)->frameHold = frameTaken;
    nextTurn(); // to tile 1: tile 0 takes its last frame, then stops
    ASSERT_TRUE(waitFor([this] { return fakeTileEngine(0)->framesTaken == 1; }));

    ASSERT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile0")));
    screen().click(Qt::Key_ChannelUp); // idle until its next turn
    ASSERT_EQ(channelOf(0), 4);
    frameTaken->fire();
    drainEventQueue();
    clock.advance(MultiViewState::settleMs);
    ASSERT_TRUE(picturesOn({1}));
    EXPECT_FALSE(tileData(0, MultiViewTileModel::HasFrameRole).toBool());
    EXPECT_TRUE(within(0, "multiviewLogo")->isVisible());
}

} // namespace
