#include "common/event_bound.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "ui/navigator/navigator.h"

#include <QQmlComponent>
#include <QTest>
#include <gtest/gtest.h>

using zelto::Navigator;
using zelto::testing::RunningTask;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

// A home page with a button and a first tile that shows when asked, a page whose first tile is
// made before the page has the keys, a page whose list failed: its "Try again" is the first
// focus until the list's first card, which shows once the list has loaded, and a page that
// declares no first focus and shows its only control once its rows have come.
const QByteArray home = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

Item {
    objectName: "home"
    property var list: listPage
    property var grid: gridPage
    property var late: latePage

    Button { objectName: "homeButton"; x: 40; y: 40; width: 200; height: 60 }
    FocusRing {
        objectName: "homeFirst"
        x: 40
        y: 200
        width: 200
        height: 100
        visible: false
        autofocus: true
    }

    Component {
        id: listPage
        Item {
            objectName: "listPage"
            FocusRing {
                objectName: "listFirst"
                x: 40
                y: 40
                width: 200
                height: 100
                autofocus: true
            }
        }
    }

    Component {
        id: gridPage
        Item {
            objectName: "gridPage"
            property string state: "failed"

            FocusRing { objectName: "gridBack"; x: 20; y: 20; width: 40; height: 40 }
            FocusRing {
                objectName: "gridRetry"
                x: 400
                y: 300
                width: 200
                height: 60
                visible: parent.state === "failed"
                autofocus: true
                onTap: parent.state = "loading"
            }
            FocusRing {
                objectName: "gridCard0"
                x: 40
                y: 100
                width: 200
                height: 300
                visible: parent.state === "loaded"
                autofocus: true
            }
        }
    }

    Component {
        id: latePage
        FocusScope {
            objectName: "latePage"
            property bool loaded: false

            FocusRing { objectName: "lateTile"; x: 40; y: 40; width: 200; height: 100; visible: parent.loaded }
        }
    }
}
)";

class TvFirstFocusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = screen.loadPage(home);
        ASSERT_TRUE(page);
    }

    ScreenHarness screen{{1280, 720}, true};
    QQuickItem *page = nullptr;
};

// A first focus that is not shown yet takes the keys once it shows, unless the viewer is on a
// control by then.
TEST_F(TvFirstFocusTest, aControlOfferedBeforeItShowsTakesTheKeysWhenItShows)
{
    QQuickItem *first = screen.item("homeFirst");
    first->setVisible(true);
    EXPECT_TRUE(screen.waitForFocus("homeFirst"));
}

TEST_F(TvFirstFocusTest, theControlTheViewerIsOnKeepsTheKeys)
{
    screen.item("homeButton")->forceActiveFocus();
    screen.item("homeFirst")->setVisible(true);
    // The offer has been decided once the next frame is drawn after the turn it waits for.
    QCoreApplication::processEvents();
    screen.waitForFrame();
    EXPECT_EQ(screen.focusedName(), "homeButton");
}

// A page's first control is made before the page has the keys (the viewer's control on the
// page below still has them): it takes them once the page has them.
TEST_F(TvFirstFocusTest, aPagesFirstControlWaitsForThePageToHaveTheKeys)
{
    screen.item("homeButton")->forceActiveFocus();
    Navigator *navigator = Navigator::of(page);
    RunningTask<QVariant> pushed(navigator->open(page->property("list"), {}));
    EXPECT_TRUE(screen.waitForFocus("listFirst")) << screen.focusedName().toStdString();
    navigator->pop();
}

// Where the kit put the keys is no viewer's choice: after "Try again" hid, the keys went on to
// the back arrow, and the first card takes them once the list has loaded.
TEST_F(TvFirstFocusTest, aFirstFocusTakesTheKeysFromWhereTheKitPutThem)
{
    Navigator *navigator = Navigator::of(page);
    RunningTask<QVariant> pushed(navigator->open(page->property("grid"), {}));
    ASSERT_TRUE(screen.waitForFocus("gridRetry"));
    screen.click(Qt::Key_Return);
    ASSERT_TRUE(screen.waitForFocus("gridBack"));
    screen.item("gridPage")->setProperty("state", "loaded");
    EXPECT_TRUE(screen.waitForFocus("gridCard0"));

    // A viewer who went to the back arrow stays there.
    screen.item("gridPage")->setProperty("state", "failed");
    ASSERT_TRUE(screen.waitForFocus("gridRetry"));
    screen.click(Qt::Key_Up);
    ASSERT_EQ(screen.focusedName(), "gridBack");
    screen.item("gridPage")->setProperty("state", "loaded");
    QCoreApplication::processEvents();
    screen.waitForFrame();
    screen.waitForFrame();
    EXPECT_EQ(screen.focusedName(), "gridBack");
    navigator->pop();
}

// On a television, once a key was handled, the keys of a page that shows no control when the
// keeper looks go to the first control it shows, and a page that comes later than the key (as
// after a sign-in's answer) does not keep them either.
TEST_F(TvFirstFocusTest, onceAKeyWasHandledAPageGivesItsKeysToItsFirstControlWhenItShowsOne)
{
    Navigator *navigator = Navigator::of(page);
    RunningTask<QVariant> pushed(navigator->open(page->property("late"), {}));
    ASSERT_TRUE(screen.waitForFocus("latePage"));
    screen.click(Qt::Key_Down);
    ASSERT_EQ(screen.focusedName(), "latePage");
    screen.item("latePage")->setProperty("loaded", true);
    EXPECT_TRUE(screen.waitForFocus("lateTile")) << screen.focusedName().toStdString();
    navigator->pop();

    ASSERT_TRUE(screen.waitForFocus("homeButton"));
    RunningTask<QVariant> pushedLoaded(navigator->open(page->property("late"), {{"loaded", true}}));
    EXPECT_TRUE(screen.waitForFocus("lateTile")) << screen.focusedName().toStdString();
    navigator->pop();
}

} // namespace
