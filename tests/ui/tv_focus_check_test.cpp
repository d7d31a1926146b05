#include "common/event_bound.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "ui/tv/tv_focus_check.h"

#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using zelto::TvFocusCheck;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

// Controls 100 x 100 whose focus ring reaches 12 beyond them, in a 400 x 200 part that clips
// them, one with a tooltip that shows beyond that part, and a scope that takes the keys.
const QByteArray controls = R"(
import QtQuick
import ZeltoTV

Item {
    component Tile: Item {
        activeFocusOnTab: true
        width: 100
        height: 100

        Rectangle {
            anchors.fill: parent
            anchors.margins: -12
            visible: parent.activeFocus
            color: "transparent"
            border.width: 3
            border.color: "gold"
        }
    }

    Item {
        objectName: "part"
        x: 100
        y: 100
        width: 400
        height: 200
        clip: true

        Tile { objectName: "inside"; x: 40; y: 50 }
        Tile { objectName: "ringPastTheEdge"; x: 4; y: 50 }
        Tile { objectName: "outOfThePart"; x: 1000; y: 50 }
        Tile { objectName: "hiding"; x: 160; y: 50 }

        Tile {
            objectName: "withTooltip"
            x: 280
            y: 50

            Tooltip {
                shown: parent.activeFocus
                text: "A tooltip far wider than the part it lies in, and below its bottom"
            }
        }

        FocusScope {
            objectName: "scope"
            x: -50
            width: 600
            height: 300
        }
    }

    Tile { objectName: "pastTheWindow"; x: -20; y: 400 }
}
)";

TEST(TvFocusCheck, findsWhatKeepsTheViewerFromSeeingTheFocus)
{
    ScreenHarness screen({1280, 720}, true);
    screen.checkFocusAfterKeys(false);
    screen.loadQml(controls);
    const struct {
        const char *focused;
        const char *fault; // how the report goes on after the name and where the mark is drawn
    } cases[] = {
        {"inside", nullptr},
        {"ringPastTheEdge", "is cut by part at (100.0, 100.0, 400.0 x 200.0)"},
        {"outOfThePart", "is cut by part at (100.0, 100.0, 400.0 x 200.0)"},
        {"pastTheWindow", "is cut by the window (0.0, 0.0, 1280.0 x 720.0)"},
        {"withTooltip", nullptr},
        // On a television a scope holding the keys while controls show leaves no ring anywhere.
        {"scope", "holds the keys where no control is, while QQuickRootItem shows inside"},
    };
    for (const auto &check : cases) {
        screen.item(check.focused)->forceActiveFocus();
        // A key that moves nothing starts the check.
        screen.click(Qt::Key_F20);
        const std::string fault = screen.focusFaultAtRest().toStdString();
        if (!check.fault) {
            EXPECT_EQ(fault, "") << check.focused;
            continue;
        }
        EXPECT_EQ(fault.rfind(std::string(check.focused) + " ", 0), 0u) << fault;
        EXPECT_NE(fault.find(check.fault), std::string::npos) << fault;
    }
    // A control hidden while it has the keys keeps them unseen.
    screen.item("hiding")->forceActiveFocus();
    screen.item("hiding")->setVisible(false);
    screen.click(Qt::Key_F20);
    EXPECT_EQ(screen.focusFaultAtRest().toStdString(), "hiding is hidden");
}

// Tiles under an opaque panel, under a faint glow and faded out; an item that declares itself the
// first focus and takes the keys itself; a sheet that is a page of its own, shown on demand.
const QByteArray layers = R"(
import QtQuick
import ZeltoTV

Item {
    component Tile: Item {
        activeFocusOnTab: true
        width: 100
        height: 100
    }

    Tile { objectName: "underPanel"; x: 100; y: 100 }
    Tile { objectName: "underGlow"; x: 300; y: 100 }
    Tile { objectName: "faded"; x: 500; y: 100; opacity: 0 }

    Item {
        objectName: "picture"
        TvFirstFocus.first: true
        y: 400
        width: 200
        height: 100
    }

    Rectangle { objectName: "panel"; x: 150; y: 50; width: 100; height: 200; color: "#202020" }

    Rectangle {
        x: 280
        y: 80
        width: 140
        height: 140
        color: "transparent"
        border.width: 6
        border.color: "#40FFC21A"
    }

    TvScope {
        objectName: "sheet"
        page: true
        visible: false
        y: 500
        width: 400
        height: 200

        Tile { objectName: "onSheet" }
    }
}
)";

// What lies over the focused control, where it is drawn and which page shows decide whether the
// viewer sees it; on a television only a control (or the declared item) may hold the keys, and
// nothing off the current page holds them on a computer either.
TEST(TvFocusCheck, findsWhatHidesTheFocusedControlAndKeysOffTheCurrentPage)
{
    const struct {
        const char *focused;
        bool sheetShown;
        const char *fault;
    } cases[] = {
        {"underPanel", false, "at (100.0, 100.0, 100.0 x 100.0) is covered by panel at (150.0, 50.0, 100.0 x 200.0)"},
        {"underGlow", false, ""},
        {"faded", false, "is not drawn"},
        {"picture", false, ""},
        {"underGlow", true, "lies outside the current page sheet"},
        {"picture", true, "lies outside the current page sheet"},
        {"sheet", true, "holds the keys where no control is, while sheet shows onSheet"},
        {"onSheet", true, ""},
    };
    for (bool tv : {true, false}) {
        ScreenHarness screen({1280, 720}, tv);
        screen.checkFocusAfterKeys(false);
        screen.loadQml(layers);
        for (const auto &check : cases) {
            screen.item("sheet")->setVisible(check.sheetShown);
            screen.waitForFrame();
            // Looked at before the keys keeper mends what it can.
            screen.item(check.focused)->forceActiveFocus();
            const QString fault = TvFocusCheck::faultIn(&screen.window());
            // Away from a television the keys may rest on a scope.
            const bool onScope = std::string(check.focused) == "sheet";
            EXPECT_EQ(fault.toStdString(), tv || !onScope ? check.fault : "")
                << check.focused << (tv ? " on a television" : " on a computer");
        }
    }
}

// The mark is the control as drawn, its ring included.
TEST(TvFocusCheck, theMarkOfAFocusedControlTakesInItsRing)
{
    ScreenHarness screen({1280, 720}, true);
    screen.checkFocusAfterKeys(false);
    screen.loadQml(controls);
    QQuickItem *tile = screen.item("inside");
    EXPECT_EQ(TvFocusCheck::markOf(tile), QRectF(140, 150, 100, 100));
    tile->forceActiveFocus();
    EXPECT_EQ(TvFocusCheck::markOf(tile), QRectF(128, 138, 124, 124));
}

// Ten tiles in a row 400 wide that brings the focused one to its middle, with room around them
// for a ring.
const QByteArray row = R"(
import QtQuick
import ZeltoTV

TvCanvas {
    ListView {
        id: tiles
        objectName: "row"
        x: 100
        y: 100
        width: 400
        height: 180
        orientation: ListView.Horizontal
        leftMargin: 30
        rightMargin: 30
        spacing: 10
        clip: true
        cacheBuffer: 2000
        model: 10
        delegate: FocusRing {
            required property int index
            objectName: "tile" + index
            y: 40
            width: 100
            height: 100
            radius: 16
            focusScale: 1.08
        }
    }
}
)";

// The check waits for the views around the focus to have scrolled it into view.
TEST(TvFocusCheck, waitsForTheFocusToComeToRest)
{
    ScreenHarness screen({1280, 720}, true);
    screen.checkFocusAfterKeys(false);
    screen.loadQml(row);
    screen.item("tile8")->forceActiveFocus();
    screen.click(Qt::Key_F20);
    EXPECT_FALSE(TvFocusCheck::faultIn(&screen.window()).isEmpty()) << "the row has only begun to scroll";
    EXPECT_EQ(screen.focusFaultAtRest().toStdString(), "");
}

// With the check on, a key after which the focus cannot be seen fails the test that sent it.
TEST(TvFocusCheck, aKeyAfterWhichTheFocusIsCutFailsTheTest)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(controls);
    screen.item("ringPastTheEdge")->forceActiveFocus();
    EXPECT_NONFATAL_FAILURE(screen.click(Qt::Key_F20), "after a key, ringPastTheEdge drawn at (92.0, 138.0");
    screen.item("inside")->forceActiveFocus();
    screen.click(Qt::Key_F20);
}

} // namespace
