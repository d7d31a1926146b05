// Where the keys go in the player, by what it shows: an open dialog keeps them whatever comes up
// under it and whatever key moves them, the error panel takes them back from a side list closed
// over it, and a side list keeps them when the channel under it fails.
#include "player_controls_fixture.h"
#include "settings/settings.h"
#include "ui/navigator/navigator.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

class PlayerKeysOnTvTest : public PlayerOnTvTest
{
protected:
    // Opens the track menu, whose selected audio track takes the keys, once the controls have
    // taken them at the start.
    void openTrackMenu()
    {
        clock.advance(PlayerScreenState::focusControlsAfterMs);
        ASSERT_TRUE(waitForFocus("seekBar"));
        screen().click(Qt::Key_Info);
        ASSERT_TRUE(waitForFocus("audio0"));
    }
    // Where the keys are once what was due has run and a frame has been drawn.
    QString keysAfterAFrame()
    {
        clock.advance(PlayerScreenState::focusControlsAfterMs);
        screen().waitForFrame();
        return screen().focusedName();
    }
};

TEST_F(PlayerKeysOnTvTest, AnOpenDialogKeepsTheKeysWhenTheCreditsAndTheEndOfAFilmCome)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(9 * minute + 52'000, 11 * minute);
    openTrackMenu();
    engine->moveTo(10 * minute); // the credits of an 11-minute film
    ASSERT_TRUE(player()->credits()->shown());
    EXPECT_EQ(keysAfterAFrame(), "audio0") << "the credits pill";
    engine->reachTheEnd();
    EXPECT_EQ(keysAfterAFrame(), "audio0") << "the controls after the end";
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(player()) << "OK in the dialog ended the film";

    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    EXPECT_TRUE(waitForFocus("seekBar"));
}

TEST_F(PlayerKeysOnTvTest, AnOpenDialogKeepsTheKeysWhenTheCountdownToTheNextEpisodeStarts)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(44 * minute, 45 * minute);
    openTrackMenu();
    engine->reachTheEnd();
    ASSERT_EQ(player()->credits()->countdown(), 8);
    EXPECT_EQ(keysAfterAFrame(), "audio0");

    Navigator::of(home())->pop();
    EXPECT_TRUE(waitForFocus("nextEpisodeWatch"));
}

TEST_F(PlayerKeysOnTvTest, ASideListClosedOverTheErrorPanelGivesItTheKeysBack)
{
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList());
    engine->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));
    screen().click(Qt::Key_Back);
    ASSERT_TRUE(waitForFocus("channel0")) << screen().focusedName().toStdString();
    screen().click(Qt::Key_Right);
    ASSERT_FALSE(player()->zapping()->channelListOpen());
    EXPECT_TRUE(waitForFocus("errorRetry"));
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return engine->opened.size() == 2; })) << "OK did not try again";
}

TEST_F(PlayerKeysOnTvTest, ASideListKeepsTheKeysWhenTheChannelUnderItFails)
{
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList(1));
    screen().click(Qt::Key_Left);
    ASSERT_TRUE(waitForFocus("channel1")) << screen().focusedName().toStdString();
    engine->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    EXPECT_EQ(keysAfterAFrame(), "channel1");
    screen().click(Qt::Key_Right);
    EXPECT_TRUE(waitForFocus("errorRetry"));
}

using PlayerKeysTest = PlayerControlsTest;

// The controls under the dialog stay on screen: the Tab chain must not reach them.
TEST_F(PlayerKeysTest, TabAndShiftTabGoRoundTheOpenDialogOnly)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(minute, 11 * minute);
    screen().click(Qt::Key_Info);
    ASSERT_TRUE(waitForFocus("audio0"));
    QQuickItem *menu = screen().item("trackMenu");
    ASSERT_TRUE(menu);
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int step = 0; step < 12; ++step) {
            screen().click(key);
            const QQuickItem *focused = screen().focused();
            EXPECT_TRUE(focused && menu->isAncestorOf(focused))
                << (key == Qt::Key_Tab ? "Tab " : "Shift+Tab ") << step + 1 << " reached "
                << screen().focusedName().toStdString();
        }
    }
}

} // namespace
