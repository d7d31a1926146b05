/*
 * Tests the Navigator that stacks pages, sheets and dialogs over a QML home page. Each open
 * returns a task that completes with the value given to a pop, or with a null value when the entry
 * is closed by popAll, closeFrom, a back key, a barrier click or the deletion of the whole view.
 * The fixture loads the home QML and hands its components, read from the home item's properties,
 * to Navigator::open. RunningTask wraps each task so a test can check finished() or block on
 * result(). The focus tests use the harness's key clicks and focus waits to see where the keys go
 * as entries open and close, including while the stack is still moving.
 */
#include "common/event_bound.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "screen_harness.h"
#include "ui/navigator/navigator.h"
#include "ui/tv/tv_focus_check.h"

#include <QPointer>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using zelto::Navigator;
using zelto::testing::RunningTask;
using zelto::testing::ScreenHarness;
using zelto::testing::waitFor;

namespace {

// A home page with a tile, the components of a detail page (with a back handler that can be
// switched on), of a dialog with two buttons side by side and of one that names none to go first.
const QByteArray home = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

Item {
    id: home
    objectName: "home"
    property var detail: detailPage
    property var dialog: dialogContent
    property var qmlResult: "none"
    property int handled: 0

    function pushFromQml() {
        Navigator.push(detailPage, { "title": "from qml" }).then(result => home.qmlResult = result);
    }

    FocusRing { id: homeTile; objectName: "homeTile"; x: 40; y: 400; width: 200; height: 100 }
    function askFocus() { Tv.autofocus(homeTile) }

    Component {
        id: detailPage
        Item {
            objectName: "detailPage"
            property string title
            property alias handlesBack: handler.enabled
            BackHandler { id: handler; enabled: false; onBack: home.handled++ }
            FocusRing { id: detailTile; objectName: "detailTile"; x: 40; y: 40; width: 200; height: 100; autofocus: true }
            function askFocus() { Tv.autofocus(detailTile) }
        }
    }

    Component {
        id: dialogContent
        Row {
            objectName: "dialogRow"
            spacing: 20
            Button { objectName: "yes"; text: "Yes"; focus: true }
            Button { objectName: "no"; text: "No" }
        }
    }

    Component {
        id: plainContent
        Column {
            objectName: "plainColumn"
            Text { text: "Settings" }
            Button { objectName: "first"; text: "First" }
            Button { objectName: "second"; text: "Second" }
        }
    }
    property var plain: plainContent
}
)";

// The tv flag goes to the ScreenHarness with a 1280x720 window; it defaults to true, and
// NavigatorDialogKeys passes both values.
class NavigatorTest : public ::testing::Test
{
protected:
    explicit NavigatorTest(bool tv = true) : screen({1280, 720}, tv) {}

    void SetUp() override
    {
        // A fatal assertion in SetUp makes gtest skip the test body, so no test runs without a
        // page and its navigator.
        page = screen.loadPage(home);
        ASSERT_TRUE(page);
        navigator = Navigator::of(page);
        ASSERT_TRUE(navigator);
    }

    // The component is read from the home item's property of that name ("detail", "dialog" or
    // "plain"), so a name must match a property declared in the home QML. The returned task is not
    // awaited here.
    QCoro::Task<QVariant> open(const char *component, Navigator::Layer layer = Navigator::Layer::page,
                               const QVariantMap &properties = {})
    {
        return navigator->open(page->property(component), properties, layer);
    }

    // Polls rather than checking once, so an item that is still leaving after its task completed
    // does not fail the check.
    bool gone(const char *name) const
    {
        return waitFor([&] { return screen.find(name) == nullptr; }, zelto::testing::eventBoundMs);
    }

    ScreenHarness screen;
    QQuickItem *page = nullptr;
    Navigator *navigator = nullptr;
};

// depth counts the entries above the home page: 1 after the push, 0 after the pop. The task stays
// unfinished until the pop hands it "watched".
TEST_F(NavigatorTest, pushCompletesWithWhatThePageWasClosedWith)
{
    RunningTask<QVariant> pushed(open("detail", Navigator::Layer::page, {{"title", "Dune"}}));
    QQuickItem *detail = screen.item("detailPage");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->property("title").toString(), "Dune");
    EXPECT_EQ(navigator->depth(), 1);
    EXPECT_FALSE(pushed.finished());
    navigator->pop(QStringLiteral("watched"));
    EXPECT_EQ(pushed.result().toString(), "watched");
    EXPECT_TRUE(gone("detailPage"));
    EXPECT_EQ(navigator->depth(), 0);
}

// Destroying the view completes the tasks of both layers with a null value and leaves a depth of
// 0.
TEST_F(NavigatorTest, pushCompletesWhenTheWholeViewGoesAway)
{
    RunningTask<QVariant> pushed(open("detail"));
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    ASSERT_TRUE(screen.find("dialogRow"));
    delete screen.item("navigatorView"); // as the maintenance gate does
    EXPECT_TRUE(pushed.result().isNull());
    EXPECT_TRUE(dialog.result().isNull());
    EXPECT_EQ(screen.find("detailPage"), nullptr);
    EXPECT_EQ(navigator->depth(), 0);
}

// Entries of both layers, interleaved, all complete with null; only the home page remains.
TEST_F(NavigatorTest, popAllClosesEveryPageAndDialog)
{
    RunningTask<QVariant> first(open("detail"));
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    RunningTask<QVariant> second(open("detail"));
    navigator->popAll();
    EXPECT_TRUE(first.result().isNull());
    EXPECT_TRUE(dialog.result().isNull());
    EXPECT_TRUE(second.result().isNull());
    EXPECT_TRUE(gone("detailPage"));
    EXPECT_EQ(screen.find("dialogRow"), nullptr);
    EXPECT_TRUE(screen.find("home"));
}

// depth 2 counts the dialog as well as the page. Once the dialog is popped, the page is on top and
// popIfTop hands its task "ended".
TEST_F(NavigatorTest, aPageClosesItselfOnlyFromTheTop)
{
    RunningTask<QVariant> pushed(open("detail"));
    QQuickItem *detail = screen.item("detailPage");
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    EXPECT_FALSE(navigator->popIfTop(detail)) << "a dialog lies above it";
    EXPECT_EQ(navigator->depth(), 2);
    navigator->pop();
    EXPECT_TRUE(dialog.result().isNull());
    EXPECT_TRUE(navigator->popIfTop(detail, QStringLiteral("ended")));
    EXPECT_EQ(pushed.result().toString(), "ended");
    EXPECT_FALSE(navigator->popIfTop(page)) << "the home page stays";
}

// closeFrom closes the given entry together with everything opened after it, completing each task
// with null, and the focus goes back to where it was before the first page opened.
TEST_F(NavigatorTest, closeFromClosesAPageWithWhatWasOpenedAboveIt)
{
    screen.item("homeTile")->forceActiveFocus();
    RunningTask<QVariant> first(open("detail"));
    QQuickItem *firstPage = screen.item("detailPage");
    ASSERT_TRUE(screen.waitForFocus("detailTile"));
    RunningTask<QVariant> second(open("detail", Navigator::Layer::page, {{"title", "second"}}));
    // Waiting until the focused detailTile is not the first page's makes sure the second page
    // holds the keys before the dialog opens.
    ASSERT_TRUE(
        waitFor([&] { return screen.focusedName() == "detailTile" && !firstPage->isAncestorOf(screen.focused()); },
                zelto::testing::eventBoundMs));
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    ASSERT_TRUE(screen.waitForFocus("yes"));

    navigator->closeFrom(page);                 // the home page is no entry: nothing closes
    EXPECT_EQ(Navigator::of(nullptr), nullptr); // a screen already gone has none
    EXPECT_FALSE(dialog.finished());

    navigator->closeFrom(firstPage);
    EXPECT_TRUE(dialog.result().isNull());
    EXPECT_TRUE(second.result().isNull());
    EXPECT_TRUE(first.result().isNull());
    EXPECT_TRUE(gone("detailPage"));
    EXPECT_EQ(navigator->depth(), 0);
    EXPECT_TRUE(screen.waitForFocus("homeTile")) << screen.focusedName().toStdString();
}

// An item of the home page maps to the navigator's view itself, an item in a dialog to the page
// under that dialog, and a page to itself.
TEST_F(NavigatorTest, pageOfAnItemIsItsPageOrThePageUnderItsDialog)
{
    QQuickItem *view = screen.item("navigatorView");
    EXPECT_EQ(navigator->pageOf(screen.item("homeTile")), view);
    RunningTask<QVariant> first(open("detail"));
    QQuickItem *firstPage = screen.item("detailPage");
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    EXPECT_EQ(navigator->pageOf(screen.item("yes")), firstPage);
    EXPECT_EQ(navigator->pageOf(firstPage), firstPage);
    EXPECT_EQ(navigator->pageOf(screen.item("homeTile")), view);
    navigator->popAll();
}

TEST_F(NavigatorTest, qmlAwaitsAPushWithThen)
{
    // The QML side awaits the push with then() and writes the result into qmlResult.
    QMetaObject::invokeMethod(page, "pushFromQml");
    ASSERT_TRUE(screen.item("detailPage"));
    EXPECT_EQ(screen.item("detailPage")->property("title").toString(), "from qml");
    navigator->pop(42);
    // The then() callback is not assumed to run at once, so the check polls.
    EXPECT_TRUE(waitFor([&] { return page->property("qmlResult").toInt() == 42; }, zelto::testing::eventBoundMs));
}

// Escape and Back both act as back keys; the order is: an open sheet closes first, then an enabled
// BackHandler takes the key, then the page closes, and only with nothing left to take it does the
// navigator emit leaving.
TEST_F(NavigatorTest, backClosesTheDialogThenAsksThePageThenClosesIt)
{
    QSignalSpy leaving(navigator, &Navigator::leaving);
    RunningTask<QVariant> pushed(open("detail"));
    screen.item("detailPage")->setProperty("handlesBack", true);
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::sheet));

    screen.click(Qt::Key_Escape);
    EXPECT_TRUE(dialog.result().isNull());
    // The sheet took the key, so the page's handler was not called.
    EXPECT_EQ(page->property("handled").toInt(), 0);

    screen.click(Qt::Key_Back);
    EXPECT_EQ(page->property("handled").toInt(), 1);
    // A page whose handler took the key stays open.
    EXPECT_FALSE(pushed.finished());

    screen.item("detailPage")->setProperty("handlesBack", false);
    screen.click(Qt::Key_Back);
    EXPECT_TRUE(pushed.result().isNull());
    EXPECT_EQ(leaving.count(), 0);

    ASSERT_TRUE(gone("detailPage"));
    screen.click(Qt::Key_Back); // on the home page with nobody taking it
    EXPECT_EQ(leaving.count(), 1);
}

// Right moves from "yes" to "no" inside the dialog; Down, toward the home tile under it, leaves
// the focus where it is. pop(true) hands the dialog's task true.
TEST_F(NavigatorTest, focusReturnsToWhereItWasAndStaysInsideADialog)
{
    screen.item("homeTile")->forceActiveFocus();
    RunningTask<QVariant> pushed(open("detail"));
    EXPECT_TRUE(screen.waitForFocus("detailTile"));
    navigator->pop();
    EXPECT_TRUE(screen.waitForFocus("homeTile"));

    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    EXPECT_TRUE(screen.waitForFocus("yes"));
    screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "no");
    screen.click(Qt::Key_Down); // the home tile below is outside the dialog
    EXPECT_EQ(screen.focusedName(), "no");
    navigator->pop(true);
    EXPECT_TRUE(dialog.result().toBool());
    EXPECT_TRUE(screen.waitForFocus("homeTile"));
}

// Runs the fixture once with a television harness and once with a computer one.
class NavigatorDialogKeys : public NavigatorTest, public ::testing::WithParamInterface<bool>
{
protected:
    NavigatorDialogKeys() : NavigatorTest(GetParam()) {}
};

// A dialog that names no control to go first gives the keys to its first one as it opens, not to
// the scope around its content; Tab and Shift+Tab go round its controls and never reach the page
// under it, on a computer and on a television.
TEST_P(NavigatorDialogKeys, aDialogsFirstControlTakesTheKeysAndTabGoesRoundItsControlsOnly)
{
    screen.item("homeTile")->forceActiveFocus();
    RunningTask<QVariant> dialog(open("plain", Navigator::Layer::dialog));
    EXPECT_TRUE(screen.waitForFocus("first")) << screen.focusedName().toStdString();
    const QQuickItem *column = screen.item("plainColumn");
    ASSERT_TRUE(column);
    // Three presses each way are more than the column's two buttons, so each direction has to wrap
    // at least once and still stay inside the column.
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        for (int step = 0; step < 3; ++step) {
            screen.click(key);
            EXPECT_TRUE(column->isAncestorOf(screen.focused()))
                << (key == Qt::Key_Tab ? "Tab " : "Shift+Tab ") << step + 1 << " reached "
                << zelto::TvFocusCheck::nameOf(screen.focused()).toStdString();
        }
    }
    navigator->pop();
    EXPECT_TRUE(screen.waitForFocus("homeTile"));
}

// The lambda names the two instances by the flag; the empty first argument gives them no prefix.
INSTANTIATE_TEST_SUITE_P(, NavigatorDialogKeys, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "onATelevision" : "onAComputer"; });

TEST_F(NavigatorTest, keysStayOffThePageBelowWhileAPageComesAndOffThePageThatGoes)
{
    const QObject *stack = screen.find("navigatorStack");
    // The stack's busy property is true while a page is moving in or out.
    const auto moving = [stack] { return stack->property("busy").toBool(); };
    QQuickItem *homeTile = screen.item("homeTile");
    homeTile->forceActiveFocus();

    RunningTask<QVariant> pushed(open("detail"));
    const QPointer<QQuickItem> detail = screen.item("detailPage");
    // The transition must already be running here, or the keys below would not test the moving
    // phase.
    ASSERT_TRUE(moving());
    // The focus comes to rest only once the page is in place: these keys come before.
    screen.checkFocusAfterKeys(false);
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Up}) {
        screen.click(key);
        EXPECT_FALSE(homeTile->hasActiveFocus()) << "key " << key << " reached the page below";
    }
    // If the stack had stopped moving, the keys would have come after the transition and proved
    // nothing.
    ASSERT_TRUE(moving()) << "the keys came after the page was in place";
    ASSERT_TRUE(screen.waitForFocus("detailTile"));
    ASSERT_TRUE(waitFor([&] { return !moving(); }, zelto::testing::eventBoundMs));

    navigator->pop();
    ASSERT_TRUE(moving());
    // On a pop the focus is back on the home tile at once, while the page that goes is still
    // moving out.
    EXPECT_TRUE(homeTile->hasActiveFocus());
    for (const int key : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Down}) {
        screen.click(key);
        // detail is a QPointer, so a destroyed page reads as null and the check fails instead of
        // touching freed memory.
        EXPECT_TRUE(detail && !detail->isAncestorOf(screen.focused()))
            << "key " << key << " reached the page that goes";
    }
    ASSERT_TRUE(moving()) << "the keys came after the page had gone";
    EXPECT_TRUE(pushed.result().isNull());
}

// A control made late asks for the focus: on a page that is covered, or on one that is going,
// it leaves the keys where they are.
TEST_F(NavigatorTest, aControlOnAPageOutOfTheKeysTakesNoFocus)
{
    screen.item("homeTile")->forceActiveFocus();
    RunningTask<QVariant> pushed(open("detail"));
    ASSERT_TRUE(screen.waitForFocus("detailTile"));
    // The home page is covered, so its late request for the focus is ignored.
    QMetaObject::invokeMethod(page, "askFocus");
    // One frame gives the request time to take effect before the check.
    screen.waitForFrame();
    EXPECT_EQ(screen.focusedName(), "detailTile");

    QQuickItem *detail = screen.item("detailPage");
    navigator->pop();
    ASSERT_EQ(screen.focusedName(), "homeTile");
    // The detail page still exists but is leaving, so its request is ignored too.
    QMetaObject::invokeMethod(detail, "askFocus");
    screen.waitForFrame();
    EXPECT_EQ(screen.focusedName(), "homeTile");
}

TEST_F(NavigatorTest, clickOnTheBarrierClosesADialog)
{
    RunningTask<QVariant> dialog(open("dialog", Navigator::Layer::dialog));
    // A click at (10, 10), away from the dialog's buttons, lands on the barrier; the dialog closes
    // with null and its content is destroyed.
    QTest::mouseClick(&screen.window(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(dialog.result().isNull());
    EXPECT_EQ(screen.find("dialogRow"), nullptr);
}

} // namespace
