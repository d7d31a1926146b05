/*
 * Tests the live channel list, opened from the live tab on the display. It covers filtering, what
 * runs now in the rows, playing and starring, opening the multi-view, clipping, failed loads and
 * where the keys go, on a computer and, through LiveListOnTv, on a television. The constructor
 * builds two categories on the fake panel. openFrom clicks through the tab with a real mouse and
 * waits until the list has loaded, the tab is hidden and the first row has the focus. Most tests
 * then read the LiveListState behind the page.
 */
#include "live_fixture.h"
#include "screens/channels/channel_list_model.h"
#include "screens/live/live_list_state.h"
#include "screens/multiview/multi_view_state.h"

#include <QImage>
#include <QSGRendererInterface>
#include <QTest>

namespace zelto::testing {
namespace {

// One category of 100 channels, of which three hold "show" in some spelling, and one category
// of a single channel; the first channels have a guide.
class LiveListTest : public LiveScreenTest
{
protected:
    explicit LiveListTest(bool tv = false) : LiveScreenTest(tv)
    {
        QStringList names{"TR: Show TV", "SHOW MAX", "Şov Kanalı", "Kanal D", "Çocuk Show"};
        // The five named channels are followed by Kanal 5 to Kanal 99, making 100 in the first
        // category.
        for (int i = names.size(); i < 100; ++i)
            names << QStringLiteral("Kanal %1").arg(i);
        // ids keeps the panel ids of the first category in list order; only its first two channels
        // get a guide.
        ids = addCategory("1", "Ulusal", names);
        addCategory("2", "Tek", {"Tek Kanal"});
        setGuide(ids[0], {programme("Haberler", -600, 1200)});
        setGuide(ids[1], {programme("Maç", -60, 3000)});
    }

    LiveListState *list() const
    {
        QQuickItem *page = screen().item("liveListScreen");
        // This returns null until the list page exists, so waits can poll it.
        return page ? page->property("list").value<LiveListState *>() : nullptr;
    }
    // Opens the list from a chip or link of the live tab.
    void openFrom(const char *control)
    {
        openTab();
        ASSERT_TRUE(StateTest::waitUntil([&] { return shown(control); }));
        // The click goes where the viewer sees the control: the tab laid out as it came.
        screen().waitForFrame();
        QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                          screen().item(control)->mapToScene({10, 10}).toPoint());
        ASSERT_TRUE(StateTest::waitUntil([&] { return list() && !list()->loading(); }));
        // The push has ended: the tab under the list is hidden. The first row has taken the keys.
        ASSERT_TRUE(StateTest::waitUntil([&] { return !shown("liveTab"); }));
        ASSERT_TRUE(screen().waitForFocus("channelRow0"));
    }
    void type(const QString &text)
    {
        focus("liveFilter");
        typeMore(text);
    }
    void typeMore(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(&screen().window(), c.toLatin1());
    }
    int rows() const { return list()->channels()->count(); }
    // Down, Down and Up are sent without waiting, so the rows must handle the keys as soon as the
    // first row has the focus.
    void expectTheArrowsOnTheRowsAtOnce()
    {
        EXPECT_TRUE(screen().waitForFocus("channelRow0"));
        screen().click(Qt::Key_Down);
        EXPECT_EQ(screen().focusedName(), "channelRow1");
        screen().click(Qt::Key_Down);
        EXPECT_EQ(screen().focusedName(), "channelRow2");
        screen().click(Qt::Key_Up);
        EXPECT_EQ(screen().focusedName(), "channelRow1");
    }

    QList<qint64> ids;
};

class LiveListOnTv : public LiveListTest
{
protected:
    LiveListOnTv() : LiveListTest(true) {}
};

TEST_F(LiveListTest, TheFilterNarrowsTheListOnTheFoldedRawNames)
{
    openFrom("liveChip0");
    EXPECT_EQ(textOf("liveListTitle"), "Ulusal");
    EXPECT_EQ(rows(), 100);
    type("SHOW");
    // The three matches are TR: Show TV, SHOW MAX and Çocuk Show; Şov Kanalı is not one of them.
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 3; }));
    EXPECT_EQ(list()->channels()->channelAt(2).name, "Çocuk Show");
    EXPECT_TRUE(shown("liveListMultiView"));
    EXPECT_TRUE(screen().item("liveListMultiView")->isEnabled());

    QTest::keyClick(&screen().window(), Qt::Key_Backspace);
    // Backspace leaves SHO, and adding wzz gives a filter that no name contains.
    typeMore("wzz");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 0; }));
    EXPECT_TRUE(shown("liveListNoResults"));
    EXPECT_FALSE(screen().item("liveListMultiView")->isEnabled()); // nothing listed to show

    // With the spaces trimmed, the lower-case ş matches only Şov Kanalı.
    screen().item("liveFilter")->setProperty("text", "  şov ");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 1; }));
    EXPECT_EQ(list()->channels()->channelAt(0).name, "Şov Kanalı");
}

TEST_F(LiveListTest, RowsShowWhatRunsNowAskingEachChannelOnce)
{
    openFrom("liveChip0");
    ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("channelRowNow0") == "tr:now: Haberler"; }));
    ASSERT_TRUE(StateTest::waitUntil([&] { return textOf("channelRowNow1") == "tr:now: Maç"; }));
    // The fourth channel has no guide, so its row shows no line for what runs now.
    EXPECT_FALSE(shown("channelRowNow3")); // nothing runs there
    EXPECT_EQ(guideRequests(ids[0]), 1);
    // The last channel's row is never made, so its guide is never asked for.
    EXPECT_EQ(guideRequests(ids[99]), 0); // far below: never shown

    type("kanal");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() < 100; }));
    screen().item("liveFilter")->setProperty("text", "");
    // After the filter is cleared, the rows are made again, yet each channel's guide is still
    // asked for only once.
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 100 && shown("channelRowName3"); }));
    EXPECT_EQ(guideRequests(ids[0]), 1);
    EXPECT_EQ(guideRequests(ids[3]), 1);
}

TEST_F(LiveListTest, OkOnARowPlaysWithinTheListedChannelsAndTheStarToggles)
{
    openFrom("liveChip0");
    type("show");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 3 && shown("channelRow1"); }));
    screen().waitForFrame();
    // The click lands inside the second row's star and adds SHOW MAX to the favourites.
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("channelRowStar1")->mapToScene({24, 24}).toPoint());
    EXPECT_TRUE(state->isFav(Item{Kind::live, ids[1]}));
    focus("channelRow1");
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([&] { return player() && player()->engine(); }));
    EXPECT_EQ(player()->zapping()->title(), "SHOW MAX");
    // The number counts within the three listed channels: SHOW MAX is second.
    EXPECT_EQ(player()->zapping()->channelNumber(), 2); // of the three listed
}

TEST_F(LiveListTest, MultiViewShowsTheFilteredChannelsOnTheirAddressesWithTheLinesScreens)
{
    openFrom("liveChip0");
    type("show");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 3; }));
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("liveListMultiView")->mapToScene({10, 10}).toPoint());
    ASSERT_TRUE(StateTest::waitUntil([&] { return screen().item("multiviewScreen"); }));
    auto *multiView = screen().item("multiviewScreen")->property("multiView").value<MultiViewState *>();
    ASSERT_TRUE(multiView);
    // Three channels offer only the layout of two tiles.
    EXPECT_EQ(multiView->choices(), QList<int>{2}); // three channels: no grid of four
    EXPECT_FALSE(multiView->rotating());            // the line's two screens play both tiles
    MultiViewTileModel *tiles = multiView->tiles();
    ASSERT_EQ(tiles->count(), 2);
    // The tiles show the channel names without the TR: prefix.
    EXPECT_EQ(tiles->index(0).data(MultiViewTileModel::ChannelNameRole).toString(), "Show TV");
    EXPECT_EQ(tiles->index(1).data(MultiViewTileModel::ChannelNameRole).toString(), "SHOW MAX");
    // Each tile must open the address the catalog gives for its channel, as recorded by the fake
    // engines.
    const QString firstUrl = state->catalog()->liveUrl(ids[0]);
    const QString secondUrl = state->catalog()->liveUrl(ids[1]);
    ASSERT_TRUE(StateTest::waitUntil([&] {
        const QStringList urls = openedUrls();
        return urls.contains(firstUrl) && urls.contains(secondUrl);
    }));

    multiView->leave();
    ASSERT_TRUE(StateTest::waitUntil([&] { return !screen().item("multiviewScreen") && shown("liveListScreen"); }));
}

// The stars are drawn as shapes; on the OpenGL scene graph they must stay inside the list's clip
// like the rest of the row, not over the filter above it.
TEST_F(LiveListTest, RowsScrolledUnderTheTopEdgeDrawNothingOverTheFilter)
{
    openFrom("liveChip0");
    // The check is only meaningful on the OpenGL scene graph.
    ASSERT_EQ(screen().window().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("channelRowStar0"); }));
    // The row-11 channel is made a favourite, so both a filled star and an outlined one are
    // checked.
    state->toggleFav(Item{Kind::live, ids[11]}); // a filled star as well as an outlined one
    saveScreenshot("live_list_clip_top");
    // The window is grabbed with the list at its top, to compare with later.
    const QImage top = screen().window().grabWindow();

    // Rows 10 and 11 half under the top edge, their stars straddling it.
    QQuickItem *rowsView = screen().item("liveListRows");
    const qreal rowHeight = screen().item("channelRow0")->parentItem()->height();
    const int edge = qRound(rowsView->mapToScene({0, 0}).y());
    const int filterTop = qRound(screen().item("liveFilter")->mapToScene({0, 0}).y());
    for (const qreal rowsAbove : {10.5, 11.5}) {
        // Setting contentY to 10.5 rows puts rows 0 to 9 above the edge and row 10 half under it,
        // so channelRowStar10 straddles the edge; 11.5 does the same for row 11.
        rowsView->setProperty("contentY", rowsAbove * rowHeight);
        const QString starName = QStringLiteral("channelRowStar%1").arg(int(rowsAbove));
        ASSERT_TRUE(StateTest::waitUntil([&] { return shown(starName); }));
        const QQuickItem *star = screen().item(starName);
        const QRect starArea = star->mapRectToScene(star->boundingRect()).toAlignedRect();
        ASSERT_LT(starArea.top(), edge);
        ASSERT_GT(starArea.bottom(), edge);
        saveScreenshot(QStringLiteral("live_list_clip_row%1").arg(int(rowsAbove)));
        const QImage scrolled = screen().window().grabWindow();

        int changed = 0;
        // Every pixel between the filter's top and the list's edge, across the star's columns,
        // must match the grab taken before scrolling.
        for (int y = filterTop; y < edge; ++y)
            for (int x = starArea.left(); x <= starArea.right(); ++x)
                changed += top.pixel(x, y) != scrolled.pixel(x, y);
        EXPECT_EQ(changed, 0) << starName.toStdString() << " drew over the filter";
    }
}

TEST_F(LiveListTest, AListThatFailsToLoadShowsTheErrorAndRetryLoadsIt)
{
    openTab();
    // The test waits until the tab has loaded both categories once, so the failures scripted next
    // are used for the all-channels request.
    ASSERT_TRUE(StateTest::waitUntil(
        [&] { return shown("liveChipAll") && categoryRequests("1") == 1 && categoryRequests("2") == 1; }));
    // The source asks twice before it gives up.
    panel.script("get_live_streams", ScriptedReply::json("{}", 500));
    panel.script("get_live_streams", ScriptedReply::json("{}", 500));
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("liveChipAll")->mapToScene({10, 10}).toPoint());
    // The fake clock is advanced until the list gives up, since the second request comes after a
    // delay.
    ASSERT_TRUE(advanceUntil([&] { return list() && list()->error(); }));
    ASSERT_TRUE(StateTest::waitUntil([&] { return !shown("liveTab"); }));
    EXPECT_TRUE(shown("liveListError"));
    EXPECT_FALSE(shown("liveFilter"));
    EXPECT_FALSE(shown("liveListRows"));
    EXPECT_FALSE(shown("liveListNoResults"));
    saveScreenshot("live_list_failed");

    auto *retry = qobject_cast<QQuickItem *>(findByName(screen().item("liveListError"), "errorRetry"));
    ASSERT_TRUE(retry);
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {}, retry->mapToScene({10, 10}).toPoint());
    ASSERT_TRUE(StateTest::waitUntil([&] { return !list()->loading() && shown("channelRow0"); }));
    EXPECT_FALSE(list()->error());
    EXPECT_FALSE(shown("liveListError"));
    // The retry lists both categories together: 100 channels plus 1.
    EXPECT_EQ(rows(), 101);
    // Three requests in all: the two that failed and the one the retry made.
    EXPECT_EQ(categoryRequests(""), 3);
}

TEST_F(LiveListTest, AnEmptyFilteredListOpensNoMultiView)
{
    openFrom("liveChip0");
    type("wzz");
    ASSERT_TRUE(StateTest::waitUntil([&] { return rows() == 0; }));
    EXPECT_FALSE(screen().item("liveListMultiView")->isEnabled());
    // openMultiView is called directly, past the disabled button, to show that it pushes nothing
    // for an empty list.
    list()->openMultiView(screen().item("liveListMultiView"));
    // The list's own page stays on top: a push would have hidden it at once.
    screen().waitForFrame();
    EXPECT_FALSE(screen().item("multiviewScreen"));
    EXPECT_TRUE(shown("liveListScreen"));
}

TEST_F(LiveListTest, AListOfOneChannelOffersNoMultiView)
{
    openFrom("liveChip1");
    EXPECT_EQ(rows(), 1);
    EXPECT_FALSE(shown("liveListMultiView"));
}

TEST_F(LiveListOnTv, TheFirstRowTakesTheFocusWhenTheListShows)
{
    openFrom("liveChipAll");
    EXPECT_EQ(textOf("liveListTitle"), "All channels");
    // All channels: the 100 of the first category and the one of the second.
    EXPECT_EQ(rows(), 101);
    expectTheArrowsOnTheRowsAtOnce();
}

// The glow of the focused row reaches past the row; the list leaves room for it at either end.
TEST_F(LiveListOnTv, TheFocusedRowIsDrawnWholeWithItsGlowAtEitherEndOfTheList)
{
    openFrom("liveChipAll");
    // Down and then Up move the focus away and back, so the first row is drawn as it looks after
    // being focused.
    screen().click(Qt::Key_Down);
    screen().click(Qt::Key_Up);
    EXPECT_EQ(screen().focusedName(), "channelRow0");
    saveScreenshot("live_list_tv_first_row");

    QQuickItem *rowsView = screen().item("liveListRows");
    // The view is moved to its end by calling the list view's positionViewAtEnd, so the last rows
    // are made.
    QMetaObject::invokeMethod(rowsView, "positionViewAtEnd");
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("channelRow99"); }));
    focus("channelRow99");
    screen().click(Qt::Key_Down);
    // The all-channels list has 101 rows, so row 100 is the last.
    EXPECT_EQ(screen().focusedName(), "channelRow100");
    saveScreenshot("live_list_tv_last_row");
}

TEST_F(LiveListTest, TheFirstRowTakesTheFocusWhenTheListShowsOnAComputerToo)
{
    openFrom("liveChip0");
    expectTheArrowsOnTheRowsAtOnce();
}

// The popular channels are at hand at once: their rows are there before the page has the keys.
TEST_F(LiveListTest, TheFirstRowTakesTheFocusAlsoWhenTheChannelsAreAtHand)
{
    // Three of the channels are made popular, so the popular list has its rows before the page
    // takes the keys.
    featureTop({QJsonArray{"show tv"}, QJsonArray{"show max"}, QJsonArray{"kanal d"}});
    openFrom("popularMore");
    EXPECT_EQ(rows(), 3);
    expectTheArrowsOnTheRowsAtOnce();
}

TEST_F(LiveListOnTv, AControlTheViewerWentToBeforeTheRowsCameKeepsTheFocus)
{
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveChipAll"); }));
    QTest::mouseClick(&screen().window(), Qt::LeftButton, {},
                      screen().item("liveChipAll")->mapToScene({10, 10}).toPoint());
    // Right after the click, the list is still loading, so the focus set next comes before the
    // rows.
    ASSERT_TRUE(list() && list()->loading());
    focus("liveFilter");
    ASSERT_TRUE(StateTest::waitUntil([&] { return !list()->loading() && shown("channelRow0"); }));
    screen().waitForFrame();
    // The filter the viewer went to keeps the focus after the rows arrive.
    EXPECT_EQ(screen().focusedName(), "liveFilter");
}

// "Try again" by OK hides as the list loads again: the first row takes the keys once it shows,
// not the filter that showed first.
TEST_F(LiveListOnTv, AfterTryAgainTheFirstRowTakesTheKeys)
{
    openTab();
    ASSERT_TRUE(StateTest::waitUntil([&] { return shown("liveChipAll") && categoryRequests("1") == 1; }));
    panel.script("get_live_streams", ScriptedReply::json("{}", 500));
    panel.script("get_live_streams", ScriptedReply::json("{}", 500));
    focus("liveChipAll");
    // The chip is opened with Return, so the error's retry button takes the focus by key.
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(advanceUntil([&] { return list() && list()->error(); }));
    ASSERT_TRUE(screen().waitForFocus("errorRetry"));
    screen().click(Qt::Key_Return);
    ASSERT_TRUE(StateTest::waitUntil([&] { return !list()->loading() && shown("channelRow0"); }));
    // After the retry, the keys move to the first row once it shows.
    EXPECT_TRUE(screen().waitForFocus("channelRow0")) << screen().focusedName().toStdString();
}

} // namespace
} // namespace zelto::testing
