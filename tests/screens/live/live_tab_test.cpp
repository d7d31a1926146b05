#include "live_fixture.h"
#include "screens/banner_out_of_sight.h"
#include "screens/category_editor/category_editor_state.h"
#include "screens/channels/channel_list_model.h"
#include "screens/live/live_hero_state.h"
#include "screens/live/live_rows_model.h"
#include "screens/live/live_tab_state.h"
#include "ui/tv/tv_focus.h"

#include <QPointer>
#include <QTest>
#include <cmath>

namespace zelto::testing {
namespace {

// Ten categories of three channels, the first channel with a guide, and four popular
// channels of which two have a preview shot.
class LiveTabTest : public LiveScreenTest
{
protected:
    explicit LiveTabTest(bool tv = false) : LiveScreenTest(tv)
    {
        national = addCategory("1", "Ulusal", {"TR: Show TV", "Kanal D", "ATV", "Star TV"});
        for (int c = 2; c <= 10; ++c)
            addCategory(QString::number(c), QStringLiteral("Kategori %1").arg(c),
                        {QStringLiteral("Kanal %1a").arg(c), QStringLiteral("Kanal %1b").arg(c)});
        setGuide(national[0], {programme("Haberler", -600, 1200, "Günün haberleri"), programme("Film", 1200, 5000)});
        featureTop({QJsonArray{"show tv"}, QJsonArray{"kanal d"}, QJsonArray{"atv"}, QJsonArray{"star tv"}},
                   {{"show tv", picture("/shots/show.png", QColor(0x1565C0))},
                    {"atv", picture("/shots/atv.png", QColor(0xC62828))}});
    }

    LiveTabState *tab() const { return qobject_cast<LiveTabState *>(screen().find("liveTabState")); }
    LiveHeroState *hero() const { return tab()->hero(); }
    bool waitForTop() const
    {
        return StateTest::waitUntil([this] { return tab() && tab()->top()->count() == 4; });
    }
    // Opens the editor of live categories by its button; null if its switches did not show.
    CategoryEditorState *openCategoryEditor()
    {
        focus("liveEditCategories");
        screen().click(Qt::Key_Return);
        CategoryEditorState *editor = nullptr;
        const bool opened = advanceUntil([&] {
            editor = qobject_cast<CategoryEditorState *>(screen().find("categoryEditorState"));
            return editor && !editor->loading() && shown("categorySwitch0");
        });
        return opened ? editor : nullptr;
    }

    QList<qint64> national;
};

class LiveTabOnTv : public LiveTabTest
{
protected:
    LiveTabOnTv() : LiveTabTest(true) {}
};

// The live tab in the shell beside the rail, without a banner: a short row of three channels
// above a long one of forty.
class LiveRowKeysTest : public LiveScreenTest
{
protected:
    explicit LiveRowKeysTest(bool tv = false) : LiveScreenTest(tv)
    {
        addCategory("1", "Yerel", {"Yerel 1", "Yerel 2", "Yerel 3"});
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many.append(QStringLiteral("Kanal %1").arg(i));
        addCategory("2", "Uzun", many);
    }

    void openShellOnTab()
    {
        AppState &app = enter();
        ASSERT_TRUE(
            screen().loadScreen(QStringLiteral("screens/shell/Shell.qml"), {{"appState", QVariant::fromValue(&app)}}));
        screen().find("shellController")->setProperty("tab", 1);
        ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow1Tile3") && shown("liveRow0Tile2"); }));
        // The rows are laid out below their headings for the frame that shows them.
        screen().waitForFrame();
    }
    // A press and its auto-repeats, as the keyboard sends them while the key is held.
    void hold(int key, int repeats)
    {
        screen().press(key);
        for (int i = 0; i < repeats; ++i)
            screen().repeat(key);
        screen().release(key);
    }
    void expectArrowsAlongTheirLine()
    {
        ASSERT_NO_FATAL_FAILURE(openShellOnTab());
        // Right past the end of the short row stays, though the long row's tiles lie beyond.
        focus("liveRow0Tile2");
        screen().click(Qt::Key_Right);
        EXPECT_EQ(screen().focusedName(), "liveRow0Tile2");
        // Nothing lies right of the bar's last button on its line.
        focus("liveEditCategories");
        screen().click(Qt::Key_Right);
        EXPECT_EQ(screen().focusedName(), "liveEditCategories");
        // Nothing lies left of a row's "all" on its line in the tab: on to the rail.
        focus("liveRowMore1");
        screen().click(Qt::Key_Left);
        EXPECT_EQ(screen().focusedName(), "railItem1");

        // Held, Right runs to the end of the long row and Left back along it and on to the rail,
        // as a single Left from its first tile does, in every row.
        focus("liveRow1Tile0");
        hold(Qt::Key_Right, 45);
        EXPECT_EQ(screen().focusedName(), "liveRow1Tile39");
        hold(Qt::Key_Left, 38);
        EXPECT_EQ(screen().focusedName(), "liveRow1Tile0");
        hold(Qt::Key_Left, 2);
        EXPECT_EQ(screen().focusedName(), "railItem1");
        // Up from a row's first tile goes to the row above, past its own heading's "all" at the
        // far end; Down from the heading enters its row.
        screen().click(Qt::Key_Right);
        screen().click(Qt::Key_Up);
        EXPECT_TRUE(screen().focusedName().startsWith("liveRow0Tile")) << screen().focusedName().toStdString();
        focus("liveRowMore1");
        screen().click(Qt::Key_Down);
        EXPECT_TRUE(screen().focusedName().startsWith("liveRow1Tile")) << screen().focusedName().toStdString();
        for (const char *last : {"liveRow0Tile2", "liveChip1"}) {
            focus(last);
            hold(Qt::Key_Left, 5);
            EXPECT_EQ(screen().focusedName(), "railItem1") << last;
        }
    }
};

class LiveRowKeysOnTv : public LiveRowKeysTest
{
protected:
    LiveRowKeysOnTv() : LiveRowKeysTest(true) {}
};

TEST_F(LiveRowKeysTest, ArrowsKeepToTheirLineAndAHeldLeftGoesOnToTheRail)
{
    expectArrowsAlongTheirLine();
}

TEST_F(LiveRowKeysOnTv, ArrowsKeepToTheirLineAndAHeldLeftGoesOnToTheRail)
{
    expectArrowsAlongTheirLine();
}

// Right from the rail without a remembered control: the visible control whose centre is
// nearest to the rail item's, the first chip, not the row's "all" at the far end of the line
// beside the rail item.
TEST_F(LiveRowKeysOnTv, RightFromTheRailTakesTheControlNearestToTheRailItem)
{
    ASSERT_NO_FATAL_FAILURE(openShellOnTab());
    focus("railItem1");
    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), "liveChipAll");
}

TEST_F(LiveTabTest, ShowsTheBannerChipsAndRowsAndFillsACategoryRowWhenItIsBuilt)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    EXPECT_EQ(hero()->channels()->count(), 2); // the two with a shot
    EXPECT_TRUE(shown("liveHero"));
    EXPECT_EQ(textOf("liveHeroName0"), "SHOW TV");
    ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("liveHeroNow0") == "Haberler"; }));
    EXPECT_TRUE(textOf("liveHeroNext0").startsWith("tr:next_up: "));
    EXPECT_TRUE(shown("liveChipAll"));
    EXPECT_FALSE(shown("liveChipFavourites"));
    EXPECT_EQ(screen().item("liveChip0")->property("text").toString(), "Ulusal");
    EXPECT_TRUE(shown("popularTile3"));
    EXPECT_FALSE(shown("recentTile0"));

    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow0Tile3"); }));
    EXPECT_EQ(categoryRequests("1"), 1);
    EXPECT_EQ(categoryRequests("10"), 0); // far below: not built yet
}

TEST_F(LiveTabTest, TheHeadKeepsItsTopInPlaceAsItShrinksAndGrows)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    QQuickItem *list = screen().item("liveTabList");
    const auto headAtTop = [list] {
        return std::abs(list->property("contentY").toDouble() + list->property("topMargin").toDouble()) < 1;
    };
    EXPECT_TRUE(headAtTop()); // the loading strip went
    const double margin = list->property("topMargin").toDouble();
    state->noteLive(Item{Kind::live, national[1], QStringLiteral("Kanal D")});
    ASSERT_TRUE(StateTest::waitUntil([&] { return list->property("topMargin").toDouble() > margin; }));
    EXPECT_TRUE(shown("recentTile0"));
    EXPECT_TRUE(headAtTop());
}

TEST_F(LiveTabOnTv, ArrowsMoveThroughTilesAndRowsAndBuildTheRowsBelow)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    focus("popularTile0");
    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), "popularTile1");
    screen().click(Qt::Key_Left);
    EXPECT_EQ(screen().focusedName(), "popularTile0");
    // A focused tile at the start of its row is drawn whole, its ring and glow included.
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Down);
    ASSERT_TRUE(StateTest::waitUntil([&] {
        return screen().focusedName().startsWith("liveRowMore0") || screen().focusedName().startsWith("liveRow0Tile");
    }));
    for (int step = 0; step < 40 && categoryRequests("10") == 0; ++step) {
        const QString before = screen().focusedName();
        screen().click(Qt::Key_Down);
        ASSERT_TRUE(StateTest::waitUntil([&] { return screen().focusedName() != before; }));
    }
    EXPECT_EQ(categoryRequests("10"), 1);
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow9Tile1"); }));
    focus("liveRow9Tile1");
    screen().click(Qt::Key_Left);
    EXPECT_EQ(screen().focusedName(), "liveRow9Tile0");
}

TEST_F(LiveTabTest, RightFromTheRailTakesTheFocusRingIntoTheTabAndLeftBringsItBack)
{
    AppState &app = enter();
    ASSERT_TRUE(
        screen().loadScreen(QStringLiteral("screens/shell/Shell.qml"), {{"appState", QVariant::fromValue(&app)}}));
    const auto ringShown = [this](int railItem) {
        const QObject *ring = findByName(screen().item(QStringLiteral("railItem%1").arg(railItem)), "railRing");
        return ring->property("border").value<QObject *>()->property("color").value<QColor>().alpha() > 0;
    };
    const auto ringsShown = [&] {
        int shown = 0;
        for (int railItem = 0; railItem < 5; ++railItem)
            shown += ringShown(railItem) ? 1 : 0;
        return shown;
    };
    for (int step = 0; step < 40 && !screen().focusedName().startsWith("railItem"); ++step)
        screen().click(Qt::Key_Tab); // the rail comes first in the Tab chain, as on a computer
    ASSERT_EQ(screen().focusedName(), "railItem0");
    screen().click(Qt::Key_Down);
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitForTop());
    ASSERT_TRUE(StateTest::waitUntil([&] { return ringShown(1) && ringsShown() == 1; }));
    saveScreenshot("live_tab_rail_focused");

    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), "liveHeroWatch0");
    EXPECT_TRUE(StateTest::waitUntil([&] { return ringsShown() == 0; })) << "the rail keeps a ring";
    saveScreenshot("live_tab_watch_focused");

    screen().click(Qt::Key_Left); // the banner's first page: on to the rail
    EXPECT_EQ(screen().focusedName(), "railItem1");
    EXPECT_TRUE(StateTest::waitUntil([&] { return ringShown(1) && ringsShown() == 1; }));
}

TEST_F(LiveTabTest, OkOnATilePlaysItWithinItsRowThroughTheGateAndRecordsItAsRecent)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    focus("popularTile0");
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([&] { return player() && player()->engine(); }));
    EXPECT_EQ(player()->zapping()->title(), "Kanal D");
    EXPECT_TRUE(player()->hasList());
    EXPECT_EQ(player()->zapping()->channelNumber(), 2);
    EXPECT_TRUE(openedUrl().endsWith("/live/u/p/2.m3u8")) << openedUrl().toStdString();
    ASSERT_FALSE(state->recentLive().isEmpty());
    EXPECT_EQ(state->recentLive().first().id, 2);

    closePlayer();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("recentTile0"); }));
    EXPECT_EQ(tab()->recent()->channelAt(0).id, 2);
}

TEST_F(LiveTabTest, TheBarsButtonsSayWhatTheyDoWhileFocusedOrPointedAt)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    EXPECT_FALSE(shown("liveSearchTooltip"));
    focus("liveSearch");
    EXPECT_TRUE(shown("liveSearchTooltip"));
    EXPECT_EQ(textOf("liveSearchTooltip"), "tr:search");
    focus("liveEditCategories");
    EXPECT_FALSE(shown("liveSearchTooltip"));
    EXPECT_TRUE(shown("liveEditCategoriesTooltip"));
    EXPECT_EQ(textOf("liveEditCategoriesTooltip"), "tr:edit_categories");
    saveScreenshot("live_tab_tooltip");
}

TEST_F(LiveTabTest, ALongPressOpensTheSheetWhoseStarFillsTheFavouritesAndWhoseButtonPlays)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow0Tile0"); }));
    focus("liveRow0Tile0");
    screen().press(Qt::Key_Return);
    screen().repeat(Qt::Key_Return);
    screen().release(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([&] { return screen().find("channelSheet"); }));
    EXPECT_FALSE(player());
    EXPECT_EQ(textOf("sheetName"), "Show TV");
    ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("sheetNow") == "Haberler"; }));
    EXPECT_TRUE(shown("sheetTimes"));
    EXPECT_TRUE(textOf("sheetNext").startsWith("tr:next_up: "));
    EXPECT_EQ(screen().focusedName(), "sheetWatch");
    EXPECT_FALSE(shown("sheetStarTooltip"));
    focus("sheetStar");
    EXPECT_TRUE(shown("sheetStarTooltip"));
    EXPECT_EQ(textOf("sheetStarTooltip"), "tr:my_list");

    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("sheetStar")->mapToScene({24, 24}).toPoint());
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("favouriteTile0"); }));
    EXPECT_TRUE(shown("liveChipFavourites"));
    EXPECT_TRUE(state->isFav(Item{Kind::live, national[0]}));

    // The rows are made afresh under the sheet: the channel still plays on the tab's page.
    const QPointer<QQuickItem> tile = screen().item("liveRow0Tile0");
    tab()->load();
    ASSERT_TRUE(StateTest::waitUntil([&] { return tile.isNull(); }));
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("sheetWatch")->mapToScene({40, 20}).toPoint());
    ASSERT_TRUE(StateTest::waitUntil([&] { return player() && player()->engine(); }));
    EXPECT_EQ(player()->zapping()->title(), "Show TV");
    EXPECT_EQ(player()->zapping()->channelNumber(), 1);
    EXPECT_EQ(screen().find("channelSheet"), nullptr);
}

TEST_F(LiveTabTest, TheBannerStepsByArrowOnItsButtonAndTurnsOnlyWhileTheFocusIsElsewhere)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    focus("liveHeroWatch0");
    screen().click(Qt::Key_Left); // the first page leaves the left arrow alone
    EXPECT_EQ(hero()->page(), 0);
    screen().click(Qt::Key_Right);
    EXPECT_EQ(hero()->page(), 1);
    ASSERT_TRUE(screen().waitForFocus("liveHeroWatch1"));
    screen().click(Qt::Key_Right); // from the last page to the first
    EXPECT_EQ(hero()->page(), 0);
    ASSERT_TRUE(screen().waitForFocus("liveHeroWatch0"));

    clock.advance(8000);
    EXPECT_EQ(hero()->page(), 0); // the focus is inside
    focus("popularTile0");
    clock.advance(8000);
    EXPECT_EQ(hero()->page(), 1);
    clock.advance(8000);
    EXPECT_EQ(hero()->page(), 0);
}

// A banner scrolled out of view or covered by a page does not turn; back in view, it does.
TEST_F(LiveTabTest, TheBannerTurnsOnlyWhileItIsInViewAndUncovered)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    QQuickItem *list = screen().item("liveTabList");
    QQuickItem *banner = screen().item("liveHero");
    BannerOutOfSight outOfSight(screen().engine(), list, banner);
    for (const auto &way : outOfSight.ways()) {
        way.leave();
        QCoreApplication::processEvents();
        const int page = hero()->page();
        // Of two pages, one turn would show the other.
        clock.advance(LiveHeroState::turnEveryMs);
        EXPECT_EQ(hero()->page(), page) << way.name;
        way.back();
        QCoreApplication::processEvents();
        clock.advance(LiveHeroState::turnEveryMs);
        EXPECT_EQ(hero()->page(), (page + 1) % 2) << way.name;
    }
}

// Out of sight, the banner keeps no timer of its own running, nor on a tab that shows no banner.
TEST_F(LiveTabTest, ABannerOutOfSightKeepsNoTimerRunning)
{
    openTab();
    ASSERT_TRUE(waitForTop());
    QQuickItem *banner = screen().item("liveHero");
    BannerOutOfSight outOfSight(screen().engine(), screen().item("liveTabList"), banner);
    const auto rotating = [this] { return clock.activeTimerCount(QStringLiteral("bannerRotation")); };
    EXPECT_EQ(rotating(), 1);
    for (const auto &way : outOfSight.ways()) {
        way.leave();
        QCoreApplication::processEvents();
        EXPECT_EQ(rotating(), 0) << way.name;
        way.back();
        QCoreApplication::processEvents();
        EXPECT_EQ(rotating(), 1) << way.name;
    }
    banner->setVisible(false);
    EXPECT_EQ(rotating(), 0) << "no banner";
}

TEST_F(LiveTabTest, AnEmptyCategoryLosesItsRowButKeepsItsChipAndRecentShowsTwenty)
{
    addCategory("11", "Bos", {});
    openTab({1280, 3000});
    ASSERT_TRUE(waitForTop());
    for (int i = 0; i < 25; ++i)
        state->noteLive(Item{Kind::live, 1000 + i, QStringLiteral("Kanal %1").arg(i)});
    ASSERT_TRUE(StateTest::waitUntil([&] { return categoryRequests("11") == 1; }));
    ASSERT_TRUE(StateTest::waitUntil([&] { return screen().item("liveRow10") && !shown("liveRow10"); }));
    EXPECT_TRUE(shown("liveChip10"));
    EXPECT_EQ(tab()->recent()->count(), 20);
    EXPECT_EQ(tab()->recent()->channelAt(0).id, 1024);
}

// A row above the view that loads empty moves the list's origin: the head stays just above the
// first row shown, with no gap and no overlap, and keeps its top in place as it grows.
TEST_F(LiveScreenTest, TheHeadStaysOnTheFirstRowWhenARowAboveTheViewLoadsEmpty)
{
    addCategory("1", "Bos", {});
    for (int c = 2; c <= 12; ++c)
        addCategory(QString::number(c), QStringLiteral("Kategori %1").arg(c),
                    {QStringLiteral("Kanal %1a").arg(c), QStringLiteral("Kanal %1b").arg(c)});
    ScriptedReply held = ScriptedReply::json("[]");
    held.holdAfter = 0;
    panel.script("get_live_streams", held);
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return panel.server().heldCount() == 1 && shown("liveRow0"); }));
    ASSERT_EQ(categoryRequests("1"), 1);
    QQuickItem *list = screen().item("liveTabList");
    QQuickItem *head = screen().item("liveTabHead");
    // Down past the first row, which then loads empty above the view.
    list->setProperty("contentY", 900);
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow5"); }));
    panel.server().releaseHeld();
    ASSERT_TRUE(StateTest::waitUntil([&] { return !shown("liveRow0"); }));

    // Back at the top, the head shows whole just above the first row; as it grows, its top stays.
    list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveRow1"); }));
    screen().waitForFrame();
    const auto headTop = [&] { return head->mapToItem(list, QPointF()).y(); };
    const auto gapUnderTheHead = [&] {
        const QQuickItem *first = screen().item("liveRow1");
        return first->mapToItem(list, QPointF()).y() - head->mapToItem(list, QPointF(0, head->height())).y();
    };
    EXPECT_NEAR(headTop(), 0, 0.5);
    EXPECT_NEAR(gapUnderTheHead(), 0, 0.5);
    const double margin = list->property("topMargin").toDouble();
    state->noteLive(Item{Kind::live, 1000, QStringLiteral("Kanal 1")});
    ASSERT_TRUE(StateTest::waitUntil([&] { return list->property("topMargin").toDouble() > margin; }));
    screen().waitForFrame();
    EXPECT_NEAR(headTop(), 0, 0.5);
    EXPECT_NEAR(gapUnderTheHead(), 0, 0.5);
}

// A line of films only: the live tab says that it has no channels, as the series tab says it
// has no series, and keeps its bar.
TEST_F(LiveScreenTest, ALineWithoutLiveChannelsSaysSo)
{
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveEmpty"); }));
    EXPECT_EQ(textOf("liveEmptyText"), "tr:no_live_line");
    EXPECT_FALSE(shown("liveChipAll"));
    EXPECT_TRUE(shown("liveSearch"));
    saveScreenshot("live_tab_no_channels");
}

TEST_F(LiveTabTest, AFailedLoadShowsTheRetryWhichLoadsAgain)
{
    panel.script("get_live_categories", ScriptedReply::json("{"));
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveTabError"); }));
    EXPECT_FALSE(shown("liveTabList"));
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("errorRetry")->mapToScene({20, 20}).toPoint());
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveChip0"); }));
    EXPECT_FALSE(shown("liveTabError"));
}

TEST_F(LiveTabTest, TheEditButtonOpensTheEditorOfLiveCategoriesAndAHiddenOneLeavesTheTab)
{
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([this] { return tab()->loaded() && tab()->rows()->count() == 10; }));
    ASSERT_EQ(tab()->rows()->categoryAt(0).id, "1");
    CategoryEditorState *editor = openCategoryEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->shownKind(), int(Kind::live));
    focus("categorySwitch0");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([this] { return state->hiddenCats(Kind::live).contains("1"); }));
    focus("categoryEditorBack");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([this] { return tab()->rows()->count() == 9; }));
    EXPECT_EQ(tab()->rows()->categoryAt(0).id, "2");
    EXPECT_EQ(textOf("liveChip0"), "Kategori 2");
}

// The rows made anew after "Try again" or after the category editor take no keys from the
// control that holds them: they stay on a control drawn with its ring, and the next key goes on
// from there.
TEST_F(LiveTabOnTv, TheRowsMadeAnewLeaveTheKeysOnAControl)
{
    panel.script("get_live_categories", ScriptedReply::json("{"));
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveTabError"); }));
    ASSERT_TRUE(screen().waitForFocus("errorRetry"));
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([&] { return waitForTop() && shown("liveRow0Tile1"); }));
    ASSERT_TRUE(StateTest::waitUntil([&] { return TvFocus::isCandidate(screen().focused()); }))
        << screen().focusedName().toStdString();
    EXPECT_EQ(screen().focusFaultAtRest().toStdString(), "");

    ASSERT_TRUE(openCategoryEditor());
    focus("categorySwitch0");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([this] { return state->hiddenCats(Kind::live).contains("1"); }));
    screen().click(Qt::Key_Escape);
    ASSERT_TRUE(StateTest::waitUntil([this] { return tab()->rows()->count() == 9 && shown("liveRow0Tile1"); }));
    EXPECT_TRUE(screen().waitForFocus("liveEditCategories")) << screen().focusedName().toStdString();
    screen().click(Qt::Key_Right);
    EXPECT_TRUE(screen().focusedName().startsWith("live")) << screen().focusedName().toStdString();
    EXPECT_NE(screen().focusedName(), "liveRowMore0");
}

// OK on a rail item shows its tab and leaves the keys on the rail, also when the tab's list failed
// and its notice offers a way to the live tab, its first focus; the next OK stays on that tab.
TEST_F(LiveTabOnTv, OkOnARailItemLeavesTheKeysOnTheRailThoughItsTabsListFailed)
{
    for (int attempt = 0; attempt < 8; ++attempt)
        panel.script("get_vod_categories", ScriptedReply::json("{"));
    AppState &app = enter();
    ASSERT_TRUE(
        screen().loadScreen(QStringLiteral("screens/shell/Shell.qml"), {{"appState", QVariant::fromValue(&app)}}));
    focus("railItem1");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(waitForTop());
    screen().click(Qt::Key_Down);
    ASSERT_EQ(screen().focusedName(), "railItem2");
    screen().click(Qt::Key_Return);
    const auto noticeShown = [this] {
        const auto *live = qobject_cast<QQuickItem *>(findByName(screen().item("tabPage2"), "browseLive"));
        return live && live->isVisible();
    };
    ASSERT_TRUE(advanceUntil(noticeShown));
    screen().waitForFrame();
    EXPECT_EQ(screen().focusedName(), "railItem2");
    screen().click(Qt::Key_Return);
    EXPECT_EQ(screen().focusedName(), "railItem2");
    EXPECT_TRUE(noticeShown()) << "still on the movies tab";
}

} // namespace
} // namespace zelto::testing
