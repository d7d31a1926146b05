#include "screen_harness.h"
#include "ui/tv/tv.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using zelto::testing::ScreenHarness;

namespace {

struct FactorCase {
    bool tv;
    qreal width;
    qreal factor;
};

void PrintTo(const FactorCase &c, std::ostream *out)
{
    *out << '{' << (c.tv ? "television" : "desktop") << ", width " << c.width << ", factor " << c.factor << '}';
}

std::string factorCaseName(const ::testing::TestParamInfo<FactorCase> &info)
{
    return (info.param.tv ? "tv_" : "desktop_") + std::to_string(qRound(info.param.width));
}

class CanvasFactor : public ::testing::TestWithParam<FactorCase>
{
};

TEST_P(CanvasFactor, scalesOnlyATelevisionAwayFrom1280)
{
    const FactorCase &c = GetParam();
    zelto::Tv tv;
    EXPECT_DOUBLE_EQ(tv.canvasFactor(c.tv, c.width), c.factor);
}

INSTANTIATE_TEST_SUITE_P(Widths, CanvasFactor,
                         ::testing::Values(FactorCase{true, 1920, 1.5}, FactorCase{true, 1300, 1},
                                           FactorCase{true, 1241, 1}, FactorCase{true, 1319, 1},
                                           FactorCase{true, 1240, 1240.0 / 1280}, FactorCase{true, 1320, 1320.0 / 1280},
                                           FactorCase{true, 3840, 3}, FactorCase{false, 1920, 1},
                                           FactorCase{true, 0, 1}),
                         factorCaseName);

// Three tiles in a column, a text field and a button below them, all counting what they get.
const QByteArray column = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    property int taps: 0
    property int clicks: 0

    Column {
        x: 40
        y: 40
        spacing: 10
        FocusRing { objectName: "first"; width: 200; height: 60; onTap: taps++ }
        FocusRing { objectName: "second"; width: 200; height: 60 }
        TextField { objectName: "field"; width: 200; text: "abc" }
        Button { objectName: "button"; text: "Go"; onClicked: clicks++ }
    }
    FocusRing { objectName: "beside"; x: 300; y: 40; width: 200; height: 60 }
}
)";

TEST(TvCanvas, laysATelevisionOutOn1280WideCanvas)
{
    ScreenHarness screen({1920, 1080}, true);
    screen.loadQml(column);
    const QQuickItem *canvas = screen.item("tvCanvas");
    ASSERT_TRUE(canvas);
    EXPECT_DOUBLE_EQ(canvas->width(), 1280);
    EXPECT_DOUBLE_EQ(canvas->height(), 720);
    EXPECT_DOUBLE_EQ(canvas->scale(), 1.5);

    screen.resize({1300, 800});
    EXPECT_DOUBLE_EQ(canvas->width(), 1300);
    EXPECT_DOUBLE_EQ(canvas->height(), 800);
    EXPECT_DOUBLE_EQ(canvas->scale(), 1);
}

TEST(TvCanvas, keepsADesktopWindowAsItIs)
{
    ScreenHarness screen({1920, 1080}, false);
    screen.loadQml(column);
    EXPECT_DOUBLE_EQ(screen.item("tvCanvas")->scale(), 1);
    EXPECT_DOUBLE_EQ(screen.item("tvCanvas")->width(), 1920);
}

TEST(TvCanvas, firstKeyOnAFreshTelevisionScreenFocusesTheFirstControlOnly)
{
    for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Select}) {
        ScreenHarness screen({1280, 720}, true);
        QQuickItem *root = screen.loadQml(column);
        screen.click(key);
        EXPECT_EQ(screen.focusedName(), "first") << key;
        EXPECT_EQ(root->property("taps").toInt(), 0) << key;
    }
}

// A keyboard on a computer reaches the controls with the arrows too; OK alone does nothing.
TEST(TvCanvas, firstArrowOnAFreshDesktopScreenFocusesTheFirstControl)
{
    ScreenHarness screen({1280, 720}, false);
    QQuickItem *root = screen.loadQml(column);
    screen.click(Qt::Key_Return);
    EXPECT_EQ(screen.focusedName(), "tvCanvas");
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "first");
    EXPECT_EQ(root->property("taps").toInt(), 0);
}

// A control hidden while it has the focus hands it to the nearest control in view, so the keys
// never stay with something the viewer cannot see.
TEST(TvCanvas, aHiddenControlHandsTheFocusToTheNearestOneInView)
{
    for (bool tv : {false, true}) {
        ScreenHarness screen({1280, 720}, tv);
        screen.loadQml(column);
        screen.item("first")->forceActiveFocus();
        screen.item("first")->setVisible(false);
        EXPECT_TRUE(screen.waitForFocus("second")) << "tv " << tv;
        // Hidden with its whole column, the nearest in view is the tile beside it.
        screen.item("second")->parentItem()->setVisible(false);
        EXPECT_TRUE(screen.waitForFocus("beside")) << "tv " << tv;
    }
}

// A button over a row of tiles that scrolls sideways, and one under it.
const QByteArray row = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    Button { objectName: "above"; x: 700; y: 20; width: 200; text: "Above" }
    ListView {
        objectName: "row"
        x: 20
        y: 100
        width: 1000
        height: 120
        orientation: ListView.Horizontal
        spacing: 20
        model: 20
        delegate: FocusRing {
            required property int index
            objectName: "tile" + index
            width: 100
            height: 100
        }
    }
    Button { objectName: "below"; x: 20; y: 260; width: 100; text: "Below" }
}
)";

// Up or down into a row that scrolls sideways enters it at the tile it was left on while that
// is in view, else at its first tile in view, never at whatever tile lies under the button.
TEST(TvCanvas, aRowIsEnteredWhereItWasLeftElseAtItsFirstTileInView)
{
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(row);
    screen.item("above")->forceActiveFocus();
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "tile0");
    for (int step = 0; step < 3; ++step)
        screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "tile3");
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "below");
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "tile3");
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "above");

    // Scrolled on until the tile it was left on is out of view: the first one in view.
    QQuickItem *list = screen.item("row");
    list->setProperty("contentX", 1200);
    screen.waitForFrame();
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "tile10");
}

TEST(TvCanvas, arrowsMoveTheFocusOnEveryDevice)
{
    for (bool tv : {false, true}) {
        ScreenHarness screen({1280, 720}, tv);
        screen.loadQml(column);
        screen.item("first")->forceActiveFocus();
        // "beside" is on the line of "first" only: Right from "second" has nothing on its line.
        const std::pair<int, const char *> steps[] = {
            {Qt::Key_Right, "beside"}, {Qt::Key_Left, "first"}, {Qt::Key_Down, "second"},
            {Qt::Key_Right, "second"}, {Qt::Key_Down, "field"}, {Qt::Key_Down, "button"},
            {Qt::Key_Down, "button"},  {Qt::Key_Up, "field"},   {Qt::Key_Up, "second"}};
        for (const auto &[key, expected] : steps) {
            screen.click(key);
            EXPECT_EQ(screen.focusedName(), expected) << "tv " << tv;
        }
    }
}

TEST(TvCanvas, textFieldKeepsLeftAndRightButNotUpAndDown)
{
    ScreenHarness screen({1280, 720}, false);
    screen.loadQml(column);
    QQuickItem *field = screen.item("field");
    field->forceActiveFocus();
    field->setProperty("cursorPosition", 0);
    screen.click(Qt::Key_Left);
    EXPECT_EQ(screen.focusedName(), "field");
    screen.click(Qt::Key_Right);
    EXPECT_EQ(field->property("cursorPosition").toInt(), 1);
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "second");
}

TEST(TvCanvas, okActivatesOncePerPressAndItsRepeatsAreSwallowed)
{
    ScreenHarness screen({1280, 720}, false);
    QQuickItem *root = screen.loadQml(column);
    screen.item("first")->forceActiveFocus();
    screen.press(Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        screen.repeat(Qt::Key_Return);
    screen.release(Qt::Key_Return);
    EXPECT_EQ(root->property("taps").toInt(), 1);
    screen.click(Qt::Key_Enter);
    screen.click(Qt::Key_Space);
    EXPECT_EQ(root->property("taps").toInt(), 3);
}

TEST(TvCanvas, okClicksAControlsButton)
{
    ScreenHarness screen({1280, 720}, true);
    QQuickItem *root = screen.loadQml(column);
    screen.item("button")->forceActiveFocus();
    screen.click(Qt::Key_Select);
    screen.click(Qt::Key_Space);
    EXPECT_EQ(root->property("clicks").toInt(), 2);
}

TEST(TvCanvas, backKeysAndTheMouseBackButtonAskToGoBack)
{
    ScreenHarness screen({1280, 720}, false);
    screen.loadQml(column);
    QQuickItem *canvas = screen.item("tvCanvas");
    QSignalSpy back(canvas, SIGNAL(backRequested()));
    screen.item("first")->forceActiveFocus();
    screen.click(Qt::Key_Escape);
    screen.click(Qt::Key_Back);
    screen.press(Qt::Key_Escape);
    screen.repeat(Qt::Key_Escape);
    screen.release(Qt::Key_Escape);
    QTest::mouseClick(&screen.window(), Qt::BackButton, {}, QPoint(700, 600));
    EXPECT_EQ(back.count(), 4);
}

} // namespace
