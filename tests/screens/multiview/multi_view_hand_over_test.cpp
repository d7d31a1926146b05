// OK on the selected tile hands its channel to the full player; the grid plays again when
// the player closes, also when it could not open. Leaving the screen releases every engine
// before the push completes.
#include "multi_view_fixture.h"
#include "screens/player/player_gate.h"
#include "ui/widgets/notices.h"

#include <stdexcept>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Television layout with real engines.
class MultiViewHandOverTest : public MultiViewTest
{
protected:
    MultiViewHandOverTest() : MultiViewTest(true) {}

    bool gridShown() { return screen().item(QStringLiteral("multiviewGrid"))->isVisible(); }
};

TEST_F(MultiViewHandOverTest, OkOpensThePlayerWithTheChannelsAndTheGridPlaysAgainWhenItCloses)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Down);
    // In the two-column grid of four tiles, Down moves the selection from tile 0 to tile 2.
    ASSERT_EQ(multiView()->selection(), 2);

    screen().click(Qt::Key_Return);
    EXPECT_TRUE(multiView()->handingOver());
    // Every tile stops as soon as the hand-over begins, and the grid is hidden.
    EXPECT_EQ(playing(), QList<int>{}) << "every tile stops at once";
    EXPECT_FALSE(gridShown());
    // The player opens only once handOverMs has fully passed: one millisecond short it is still
    // absent, and the last millisecond opens it.
    clock.advance(MultiViewState::handOverMs - 1);
    QTest::qWait(0);
    EXPECT_EQ(player(), nullptr);
    clock.advance(1);
    ASSERT_TRUE(waitForPlayer());
    // The player shows the title without the "TR: " prefix.
    EXPECT_EQ(player()->zapping()->title(), "Kanal 3");
    EXPECT_TRUE(player()->hasList());
    EXPECT_EQ(player()->zapping()->channels().size(), 8);
    // The player receives the whole list of eight channels, positioned at the selected one.
    EXPECT_EQ(player()->zapping()->channelIndex(), 2);
    EXPECT_TRUE(waitFor([this] { return player()->engine()->started(); }));

    player()->leave();
    // Advances fake time in 50 ms steps until the grid has taken the screen back.
    ASSERT_TRUE(advanceUntil([this] { return !multiView()->handingOver(); }, 50));
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(multiView()->tiles()->count(), 4);
    EXPECT_EQ(multiView()->selection(), 2);
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile2")));
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    // The player finds the window full already; it leaves full screen and the grid takes it again.
    EXPECT_EQ(fullScreenCalls, (QList<bool>{true, false, true}));
}

TEST_F(MultiViewHandOverTest, APlayerThatCannotOpenGivesTheGridBackWithANotice)
{
    // Installs an intro step that is always wanted and always throws, so the player cannot open.
    PlayerGate::setIntro({[](bool) { return true; },
                          [](QObject *, bool) -> QCoro::Task<void> {
                              throw std::runtime_error("the intro clip is missing");
                              co_return;
                          }});
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Select);
    ASSERT_TRUE(advanceUntil([this] { return !multiView()->handingOver(); }, 50));
    EXPECT_EQ(player(), nullptr);
    // The failed open is reported with the generic loading_error notice.
    EXPECT_EQ(shownNotice(), L::t(QStringLiteral("loading_error")));
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile0")));
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
}

TEST_F(MultiViewHandOverTest, LeavingReleasesEveryEngineBeforeThePushCompletesAndLeavesFullScreen)
{
    open(channels(8, 4));
    ASSERT_TRUE(waitUntilPlaying({0, 1, 2, 3}));
    screen().click(Qt::Key_Back);
    ASSERT_TRUE(waitFor([this] { return push().finished(); }));
    EXPECT_EQ(multiView(), nullptr);
    // One engine was made per tile, and each one is now either deleted or disposed.
    EXPECT_EQ(tileEngines().size(), 4u);
    for (const QPointer<Engine> &engine : tileEngines())
        EXPECT_TRUE(!engine || engine->disposed());
    // Full screen is switched on when the screen opens and off when it is left.
    EXPECT_EQ(fullScreenCalls, (QList<bool>{true, false}));
    EXPECT_TRUE(screen().waitForFocus(QStringLiteral("homeTile")));
}

} // namespace
