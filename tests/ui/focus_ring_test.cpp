#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "ui/tv/tv_scroll.h"

#include <QTest>
#include <gtest/gtest.h>

using zelto::TvScroll;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

// Two rows of twenty 150-wide tiles (gaps of 10) in a 600 x 300 vertical scroller; each row a
// 600-wide horizontal scroller. Below, a column of plain buttons in a scroller of its own.
const QByteArray rows = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    Flickable {
        objectName: "outer"
        width: 600
        height: 300
        contentHeight: column.height + 300
        clip: true

        Column {
            id: column
            spacing: 200
            Repeater {
                model: 2
                Flickable {
                    id: row
                    required property int index
                    objectName: "row" + index
                    width: 600
                    height: 100
                    contentWidth: tiles.width
                    Row {
                        id: tiles
                        spacing: 10
                        Repeater {
                            model: 20
                            FocusRing {
                                required property int index
                                objectName: "tile" + row.index + "_" + index
                                width: 150
                                height: 100
                                radius: 16
                                focusScale: 1.08
                            }
                        }
                    }
                }
            }
        }
    }

    Flickable {
        objectName: "buttons"
        x: 1000
        y: 400
        width: 200
        height: 200
        contentHeight: buttonColumn.height
        Column {
            id: buttonColumn
            Repeater {
                model: 6
                Button {
                    required property int index
                    objectName: "button" + index
                    width: 200
                    height: 80
                }
            }
        }
    }
}
)";

// A pager of three 600-wide pages, each with a button near its left edge, in a screen that
// scrolls into view what takes the focus.
const QByteArray pager = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    ListView {
        id: pages
        objectName: "pager"
        width: 600
        height: 200
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        cacheBuffer: width * 3
        model: 3
        delegate: Item {
            required property int index
            width: pages.width
            height: pages.height
            Button {
                objectName: "pageButton" + parent.index
                x: 20
                y: 20
                width: 120
                height: 48
            }
        }
    }
}
)";

// Tiles 100 high, 100 apart, in a 300-high scroller, under a head that grows when asked.
const QByteArray underAHead = R"(
import QtQuick
import ZeltoTV

TvCanvas {
    Flickable {
        objectName: "view"
        x: 40
        y: 40
        width: 600
        height: 300
        contentHeight: column.height
        clip: true

        Column {
            id: column
            x: 20
            spacing: 100
            Item {
                objectName: "head"
                width: 600
                height: 0
            }
            Repeater {
                model: 6
                FocusRing {
                    required property int index
                    objectName: "tile" + index
                    width: 200
                    height: 100
                }
            }
        }
    }
}
)";

qreal contentX(const ScreenHarness &screen, const char *name)
{
    return screen.item(name)->property("contentX").toReal();
}

qreal contentY(const ScreenHarness &screen, const char *name)
{
    return screen.item(name)->property("contentY").toReal();
}

TEST(FocusRing, focusedTileIsCentredInEveryScroller)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(rows);
    screen.item("tile1_10")->forceActiveFocus();
    // Tile 10 spans 1600..1750: its centre 1675 goes to the middle of the 600-wide row. The
    // second row spans 300..400 in the column: its centre 350 to the middle of 300.
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "row1") - 1375) < 0.5; }, zelto::testing::eventBoundMs))
        << contentX(screen, "row1");
    EXPECT_TRUE(waitFor([&] { return qAbs(contentY(screen, "outer") - 200) < 0.5; }, zelto::testing::eventBoundMs))
        << contentY(screen, "outer");
    EXPECT_DOUBLE_EQ(contentX(screen, "row0"), 0);
}

TEST(FocusRing, centringStopsAtTheEnds)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(rows);
    screen.item("tile0_19")->forceActiveFocus();
    // The row ends at 3190: it can scroll to 2590 at most.
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "row0") - 2590) < 0.5; }, zelto::testing::eventBoundMs));
    screen.item("tile0_0")->forceActiveFocus();
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "row0")) < 0.5; }, zelto::testing::eventBoundMs));
    EXPECT_DOUBLE_EQ(contentY(screen, "outer"), 0);
}

TEST(FocusRing, arrowsFollowTheRowAndItsTiles)
{
    ScreenHarness screen({1280, 720}, true);
    // Down comes while the row still scrolls to the tile Right went to, and the tiles lie flush
    // with the window's edges.
    screen.checkFocusAfterKeys(false);
    screen.loadQml(rows);
    screen.item("tile0_3")->forceActiveFocus();
    screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "tile0_4");
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "tile1_4");
    // Tile 4 spans 640..790: centred at 415.
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "row1") - 415) < 0.5; }, zelto::testing::eventBoundMs));
}

// The kit brings every control that takes the keys to the middle, a tile or not.
TEST(FocusRing, otherControlsAreCentredToo)
{
    ScreenHarness screen({1280, 720}, false);
    screen.loadQml(rows);
    screen.item("button1")->forceActiveFocus();
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "button2");
    // Button 2 spans 160..240 in a view 200 high.
    EXPECT_NEAR(contentY(screen, "buttons"), 100, 0.01);
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "button1");
    EXPECT_NEAR(contentY(screen, "buttons"), 20, 0.01);
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "button0");
    EXPECT_DOUBLE_EQ(contentY(screen, "buttons"), 0);
}

TEST(FocusRing, aScrollerWithoutItsSizeYetIsLeftWhereItIs)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(rows);
    QQuickItem *outer = screen.item("outer");
    outer->setHeight(0);
    screen.item("tile1_0")->forceActiveFocus();
    const auto *scroll = outer->findChild<QObject *>("tvScrollY", Qt::FindDirectChildrenOnly);
    EXPECT_FALSE(scroll && scroll->property("state").toInt() != 0) << "no move towards a view that is not there";
    outer->setHeight(300);
    screen.waitForFrame();
    EXPECT_DOUBLE_EQ(contentY(screen, "outer"), 0);
}

// The view keeps its place while a head grows above the control that an arrow moved to (as a
// tab's head does when a row of it loads): the scroll on its way follows the control, which
// comes to rest in the middle, not where the middle was before the head grew.
TEST(FocusRing, theScrollFollowsTheFocusedControlWhenTheContentAboveItGrows)
{
    ScreenHarness screen({1280, 720}, true);
    // The head grows while the scroll is on its way, before the focus comes to rest.
    screen.checkFocusAfterKeys(false);
    screen.loadQml(underAHead);
    screen.item("tile0")->forceActiveFocus();
    screen.click(Qt::Key_Down);
    ASSERT_EQ(screen.focusedName(), "tile1");
    QQuickItem *view = screen.item("view");
    screen.item("head")->setHeight(300);
    view->setProperty("contentY", view->property("contentY").toReal() + 300);
    const QQuickItem *tile = screen.item("tile1");
    const auto middleOfTile = [&] { return view->mapFromItem(tile, QPointF(0, 50)).y(); };
    EXPECT_TRUE(waitFor([&] { return !TvScroll::scrollingAround(tile) && qAbs(middleOfTile() - 150) < 0.5; },
                        zelto::testing::eventBoundMs))
        << middleOfTile();
}

// A pager turns by whole pages: a control that takes the focus on a page shows that page whole,
// whether it is centred or scrolled just into view.
TEST(FocusRing, aPagerShowsThePageOfTheFocusedControlWhole)
{
    ScreenHarness screen({1280, 720}, false);
    screen.loadQml(pager);
    screen.item("pageButton2")->forceActiveFocus();
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "pager") - 1200) < 0.5; }, zelto::testing::eventBoundMs))
        << contentX(screen, "pager");
    screen.click(Qt::Key_Left);
    EXPECT_EQ(screen.focusedName(), "pageButton1");
    EXPECT_TRUE(waitFor([&] { return qAbs(contentX(screen, "pager") - 600) < 0.5; }, zelto::testing::eventBoundMs))
        << contentX(screen, "pager");
}

} // namespace
