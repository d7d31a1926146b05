/*
 * Checks how a TvField wrapping a TextField handles keys on each kind of device. On a television
 * the field starts read-only, so Left and Right move the focus past it; OK makes it editable with
 * the caret at the end and does not submit; leaving the field makes it read-only again. On a
 * desktop the field is editable from the start, keeps Left and Right for the caret, and Up and
 * Down still leave it. Each test gets a new harness whose television flag is the suite's
 * parameter.
 */
#include "screen_harness.h"

#include <gtest/gtest.h>

using zelto::testing::ScreenHarness;

namespace {

// The TextField copies the wrapper's readOnly, so reading the field's property shows the wrapper's
// editing state; submits counts each accepted Return.
const QByteArray form = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    property int submits: 0

    Row {
        x: 20
        y: 20
        spacing: 20
        FocusRing { objectName: "left"; width: 100; height: 40 }
        TvField {
            id: wrapper
            objectName: "wrapper"
            TextField {
                objectName: "field"
                width: 240
                text: "hello"
                readOnly: wrapper.readOnly
                onAccepted: submits++
            }
        }
        FocusRing { objectName: "right"; width: 100; height: 40 }
    }
    FocusRing { objectName: "below"; x: 140; y: 120; width: 100; height: 40 }
}
)";

class TvFieldTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        root = screen.loadQml(form);
        field = screen.item("field");
        field->forceActiveFocus();
        // The caret starts at 3 of the five letters of "hello", so one Left on an editable field
        // brings it to 2.
        field->setProperty("cursorPosition", 3);
    }

    int cursor() const { return field->property("cursorPosition").toInt(); }
    bool readOnly() const { return field->property("readOnly").toBool(); }

    // Built by the member initializer before SetUp runs, with the parameter choosing television
    // (true) or desktop (false).
    ScreenHarness screen{{1280, 720}, GetParam()};
    QQuickItem *root = nullptr;
    QQuickItem *field = nullptr;
};

using TvFieldOnTv = TvFieldTest;
using TvFieldOnDesktop = TvFieldTest;

TEST_P(TvFieldOnTv, readOnlyFieldLetsTheArrowsMovePast)
{
    EXPECT_TRUE(readOnly());
    screen.click(Qt::Key_Left);
    EXPECT_EQ(screen.focusedName(), "left");
    field->forceActiveFocus();
    screen.click(Qt::Key_Right);
    EXPECT_EQ(screen.focusedName(), "right");
}

TEST_P(TvFieldOnTv, okStartsEditingWithoutSubmittingThenTheArrowsMoveTheCaret)
{
    screen.press(Qt::Key_Select);
    // An auto-repeat of OK between press and release must neither submit nor undo the switch to
    // editing.
    screen.repeat(Qt::Key_Select);
    screen.release(Qt::Key_Select);
    EXPECT_FALSE(readOnly());
    EXPECT_EQ(root->property("submits").toInt(), 0);
    EXPECT_EQ(cursor(), 5); // editing starts at the end
    screen.click(Qt::Key_Left);
    EXPECT_EQ(screen.focusedName(), "field");
    EXPECT_EQ(cursor(), 4);
    screen.click(Qt::Key_Return);
    EXPECT_EQ(root->property("submits").toInt(), 1);
}

TEST_P(TvFieldOnTv, leavingTheFieldEndsEditing)
{
    screen.click(Qt::Key_Select);
    ASSERT_FALSE(readOnly());
    screen.click(Qt::Key_Down);
    EXPECT_EQ(screen.focusedName(), "below");
    EXPECT_TRUE(readOnly());
    screen.click(Qt::Key_Up);
    EXPECT_EQ(screen.focusedName(), "field");
}

TEST_P(TvFieldOnDesktop, fieldIsEditableAndKeepsItsKeys)
{
    EXPECT_FALSE(readOnly());
    screen.click(Qt::Key_Left);
    EXPECT_EQ(screen.focusedName(), "field");
    EXPECT_EQ(cursor(), 2);
    screen.click(Qt::Key_Return);
    EXPECT_EQ(root->property("submits").toInt(), 1);
    screen.click(Qt::Key_Down); // up and down leave a field on every device
    EXPECT_EQ(screen.focusedName(), "below");
}

INSTANTIATE_TEST_SUITE_P(Television, TvFieldOnTv, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(Desktop, TvFieldOnDesktop, ::testing::Values(false));

} // namespace
