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

// A home page with a button and a first tile that shows when asked, and a page whose first
// tile offers itself as it is made, before the page has the keys.
const QByteArray home = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

Item {
    objectName: "home"
    property var list: listPage

    Button { objectName: "homeButton"; x: 40; y: 40; width: 200; height: 60 }
    FocusRing {
        objectName: "homeFirst"
        x: 40
        y: 200
        width: 200
        height: 100
        visible: false
        Component.onCompleted: Tv.offerFocus(this)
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
                Component.onCompleted: Tv.offerFocus(this)
            }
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

// The offer stands until the control first shows: it takes the keys then, unless the viewer is
// on a control by then.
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

} // namespace
