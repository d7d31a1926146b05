/*
 * Tests the shell screen loaded from QML over a fake state, with a fake clock timing the presses
 * of Back. Each test opens a harness of a given window size and television flag, then drives it by
 * keys, mouse clicks, direct tab changes on the shellController and tab requests through the fake
 * state. It checks which tab shows, where the focus is and whether the navigator signals leaving.
 * Width decides the layout: a rail from 900 pixels wide, a bottom bar below that.
 */
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/wait_for.h"
#include "fake_shell_state.h"
#include "screen_harness.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/tv_scroll.h"
#include "ui/widgets/notices.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using zelto::Navigator;
using zelto::Notices;
using zelto::TvScroll;
using zelto::testing::FakeClock;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

class ShellTest : public ::testing::Test
{
protected:
    void open(QSize size, bool tv)
    {
        // Replaces any earlier harness, so a test may open again at another size; state is passed
        // by address, and screen, declared after it, is destroyed first.
        screen = std::make_unique<ScreenHarness>(size, tv);
        shell =
            screen->loadScreen(QStringLiteral("screens/shell/Shell.qml"), {{"appState", QVariant::fromValue(&state)}});
        ASSERT_TRUE(shell);
    }

    // The current tab is read and set through the tab property of the shellController.
    int tab() const { return screen->find("shellController")->property("tab").toInt(); }
    void setTab(int index) { screen->find("shellController")->setProperty("tab", index); }
    bool visible(const char *name) const
    {
        const QQuickItem *item = screen->item(name);
        return item && item->isVisible();
    }
    void focus(const char *name) { screen->item(name)->forceActiveFocus(); }
    Notices *notices() const { return Notices::of(shell); }

    FakeClock clock;
    FakeShellState state;
    std::unique_ptr<ScreenHarness> screen;
    QQuickItem *shell = nullptr;
};

TEST_F(ShellTest, railFromNineHundredWideBottomBarBelow)
{
    // At 899 wide the bottom bar shows; at 900 the rail takes its place.
    open({899, 700}, false);
    EXPECT_FALSE(visible("rail"));
    EXPECT_TRUE(visible("bottomBar"));
    screen->resize({900, 700});
    EXPECT_TRUE(visible("rail"));
    EXPECT_FALSE(visible("bottomBar"));
    EXPECT_EQ(screen->item("railItem0")->property("label").toString(), "tr:home");
}

TEST_F(ShellTest, aLanguageChangeRelabelsTheOpenShell)
{
    open({1280, 720}, false);
    setTab(2);
    QQuickItem *movies = screen->item("tabPage2");
    screen->switchLanguage(QStringLiteral("de:"));
    EXPECT_EQ(screen->item("railItem0")->property("label").toString(), "de:home");
    // The same page object after the change shows that the tabs are relabelled, not rebuilt.
    EXPECT_EQ(screen->item("tabPage2"), movies);
    EXPECT_EQ(tab(), 2);
}

TEST_F(ShellTest, tabsAreKeptAliveAndChosenFromRailOrBar)
{
    open({1280, 720}, false);
    QQuickItem *home = screen->item("tabPage0");
    focus("railItem2");
    screen->click(Qt::Key_Return);
    EXPECT_EQ(tab(), 2);
    EXPECT_EQ(screen->focusedName(), "railItem2"); // choosing a tab leaves the focus on the rail
    EXPECT_TRUE(visible("tabPage2"));
    EXPECT_FALSE(home->isVisible());
    screen->click(Qt::Key_Up);
    EXPECT_EQ(screen->focusedName(), "railItem1");
    // Clicks 40 by 30 into the rail item, mapped to scene coordinates.
    QTest::mouseClick(&screen->window(), Qt::LeftButton, {}, screen->item("railItem0")->mapToScene({40, 30}).toPoint());
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(screen->item("tabPage0"), home);

    // At 800 wide the bottom bar replaces the rail, and its items choose tabs as well.
    screen->resize({800, 700});
    QTest::mouseClick(&screen->window(), Qt::LeftButton, {}, screen->item("barItem3")->mapToScene({40, 30}).toPoint());
    EXPECT_EQ(tab(), 3);
}

TEST_F(ShellTest, wideBackOnHomeTwiceWithinTwoSecondsLeaves)
{
    open({1280, 720}, false);
    QSignalSpy leaving(Navigator::of(shell), &Navigator::leaving);
    screen->click(Qt::Key_Escape);
    EXPECT_TRUE(notices()->shown());
    EXPECT_EQ(notices()->text(), "tr:back_again_exit");
    // The notice lasts 2000 ms; a Back exactly 2000 ms after the first counts as a new first
    // press, and one 1999 ms after that leaves.
    clock.advance(2000);
    EXPECT_FALSE(notices()->shown()); // shown for 2 s
    screen->click(Qt::Key_Back);
    EXPECT_TRUE(notices()->shown()); // 2 s after the first: a first press again
    EXPECT_EQ(leaving.count(), 0);
    clock.advance(1999);
    screen->click(Qt::Key_Back);
    EXPECT_EQ(leaving.count(), 1);
}

TEST_F(ShellTest, narrowBackOnHomeLeavesAtOnce)
{
    open({800, 700}, false);
    QSignalSpy leaving(Navigator::of(shell), &Navigator::leaving);
    setTab(3);
    // A narrow window: Back from another tab goes home, and Back on home leaves at once, with no
    // notice.
    screen->click(Qt::Key_Back);
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(leaving.count(), 0);
    screen->click(Qt::Key_Back);
    EXPECT_EQ(leaving.count(), 1);
    EXPECT_FALSE(notices()->shown());
}

TEST_F(ShellTest, backOnAnotherTabGoesHome)
{
    // Both the wide and the narrow layout; open builds a fresh harness on each pass.
    for (const QSize size : {QSize(1280, 720), QSize(800, 700)}) {
        open(size, false);
        setTab(4);
        focus("privacyRow");
        screen->click(Qt::Key_Escape);
        EXPECT_EQ(tab(), 0) << size.width();
        EXPECT_FALSE(notices()->shown());
    }
}

TEST_F(ShellTest, televisionBackGoesToTheRailFirst)
{
    open({1920, 1080}, true);
    setTab(4);
    focus("termsRow");
    // On a television the first Back moves the focus to the current tab's rail item, and the
    // second goes home while the focus stays on that item.
    screen->click(Qt::Key_Back);
    EXPECT_EQ(screen->focusedName(), "railItem4");
    EXPECT_EQ(tab(), 4);
    screen->click(Qt::Key_Back);
    EXPECT_EQ(tab(), 0);
    EXPECT_EQ(screen->focusedName(), "railItem4");
}

TEST_F(ShellTest, leftFromTheLeftmostTileReachesTheRailAndRightReturns)
{
    open({1280, 720}, true);
    setTab(4);
    focus("termsRow");
    screen->click(Qt::Key_Left);
    EXPECT_EQ(screen->focusedName(), "railItem4");
    screen->click(Qt::Key_Up);
    EXPECT_EQ(screen->focusedName(), "railItem3");
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), "termsRow");
    // The tab scrolls the row into view: the next keys go by where it came to rest.
    ASSERT_TRUE(
        waitFor([&] { return !TvScroll::scrollingAround(screen->item("termsRow")); }, zelto::testing::eventBoundMs));

    // The remembered row is gone: the visible control whose centre is nearest to the rail
    // item's takes it. Without the row the tab is shorter and moves down: Right goes by its new
    // place.
    screen->click(Qt::Key_Left);
    // With the remembered row hidden, Right must choose the nearest visible control; waitForFrame
    // lets the layout settle first.
    screen->item("termsRow")->setVisible(false);
    screen->waitForFrame();
    for (int up = 0; up < 3; ++up)
        screen->click(Qt::Key_Up);
    // Three presses of Up from rail item 4 reach item 1, and the control nearest to it is then
    // settingsRow.
    ASSERT_EQ(screen->focusedName(), "railItem1");
    screen->click(Qt::Key_Right);
    EXPECT_EQ(screen->focusedName(), "settingsRow");
}

TEST_F(ShellTest, tabRequestsSwitchAndOnATelevisionFollowWithTheFocus)
{
    open({1280, 720}, true);
    focus("content");
    state.goTab(4);
    EXPECT_EQ(tab(), 4);
    // The shell takes the request at once and clears it back to -1.
    EXPECT_EQ(state.tabRequest(), -1);
    // Nothing focused on the rail yet: the control nearest to the left middle of the screen.
    EXPECT_TRUE(screen->waitForFocus("privacyRow"));

    focus("logoutRow");
    state.goTab(4); // the same tab again: taken again
    EXPECT_EQ(state.tabRequest(), -1);
    EXPECT_TRUE(screen->waitForFocus("privacyRow"));

    setTab(0);
    focus("railItem3");
    state.goTab(4);
    EXPECT_EQ(tab(), 4);
    screen->waitForFrame();                        // a move to the tab's content would follow this frame
    EXPECT_EQ(screen->focusedName(), "railItem3"); // from the rail the focus stays there
}

TEST_F(ShellTest, tabRequestsKeepTheFocusOnADesktop)
{
    open({1280, 720}, false);
    setTab(4);
    focus("privacyRow");
    state.goTab(3);
    EXPECT_EQ(tab(), 3);
    screen->waitForFrame(); // a move to the tab's content would follow this frame
    // On a desktop the focus does not move into the new tab, so the focused name must not start
    // with "tab3".
    EXPECT_NE(screen->focusedName().left(4), "tab3");
}

TEST_F(ShellTest, withoutContentSourceTheBrowsingTabsShowTheNotice)
{
    // Set before opening, so the shell starts without a catalog: no tab pages are built, but the
    // account tab still shows.
    state.setLine(3, false);
    open({1280, 720}, false);
    EXPECT_TRUE(visible("noSub"));
    EXPECT_EQ(screen->item("noSubText")->property("text").toString(), "tr:no_sub");
    EXPECT_EQ(screen->item("tabPage0"), nullptr);
    setTab(4);
    EXPECT_TRUE(visible("accountTab"));
}

TEST_F(ShellTest, anotherLineOrProfileBuildsTheBrowsingTabsAfresh)
{
    open({1280, 720}, false);
    // A QPointer turns null once its item is deleted, which shows that the browsing tab is rebuilt
    // while the account tab keeps its item.
    QPointer<QQuickItem> home = screen->item("tabPage0");
    QPointer<QQuickItem> account = screen->item("accountTab");
    state.setProfile(9);
    EXPECT_TRUE(waitFor([&] { return home.isNull(); }, zelto::testing::eventBoundMs));
    EXPECT_TRUE(screen->item("tabPage0"));
    EXPECT_EQ(screen->item("accountTab"), account.data());
    home = screen->item("tabPage0");
    state.setLine(5, true);
    EXPECT_TRUE(waitFor([&] { return home.isNull(); }, zelto::testing::eventBoundMs));
}

} // namespace
