// A focused control that hides or is disabled, by itself or with what holds it, never keeps
// the keys: they go to another control of its group (a TvScope, a page), and where the screen's
// own rule puts them only when the group holds none; without a rule to the nearest control in
// view.
#include "screen_harness.h"

#include <QQuickItem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using zelto::testing::ScreenHarness;

namespace {

// A screen whose rule gives the keys to its root, with a panel of controls (a row of a button
// and pills made from a list) and a button elsewhere.
const QByteArray withARule = R"(
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

TvCanvas {
    property alias pills: pills.model

    FocusScope {
        objectName: "screen"
        anchors.fill: parent
        focus: true
        TvHandOn.to: home

        FocusScope { id: home; objectName: "home"; anchors.fill: parent; focus: true }
        TvScope {
            objectName: "panel"
            x: 40; y: 40; width: 600; height: 100
            Row {
                objectName: "row"
                spacing: 10
                Button { objectName: "first"; text: "First" }
                Repeater {
                    id: pills
                    model: ["a", "b"]
                    Button { required property string modelData; objectName: "pill_" + modelData; text: modelData }
                }
            }
        }
        Button { objectName: "elsewhere"; x: 40; y: 400; text: "Elsewhere" }
    }
}
)";

struct Going {
    const char *name;
    const char *item;
    std::function<void(QQuickItem *)> go;
    // Where the keys go.
    const char *to;
};

void PrintTo(const Going &going, std::ostream *out)
{
    *out << going.name;
}

class HandOn : public ::testing::TestWithParam<Going>
{
};

TEST_P(HandOn, theKeysStayInTheGroupWhileItHoldsAControl)
{
    const Going &going = GetParam();
    for (bool tv : {false, true}) {
        ScreenHarness screen({1280, 720}, tv);
        screen.loadQml(withARule);
        screen.item("first")->forceActiveFocus();
        ASSERT_EQ(screen.focusedName(), "first");
        going.go(screen.item(going.item));
        EXPECT_TRUE(screen.waitForFocus(going.to))
            << "tv " << tv << ", the keys are with " << screen.focusedName().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandOn,
    ::testing::Values(Going{"itHides", "first", [](QQuickItem *item) { item->setVisible(false); }, "pill_a"},
                      Going{"itsRowHides", "row", [](QQuickItem *item) { item->setVisible(false); }, "home"},
                      Going{"itsPanelHides", "panel", [](QQuickItem *item) { item->setVisible(false); }, "home"},
                      Going{"itIsDisabled", "first", [](QQuickItem *item) { item->setEnabled(false); }, "pill_a"},
                      Going{"itsPanelIsDisabled", "panel", [](QQuickItem *item) { item->setEnabled(false); }, "home"},
                      Going{"itGoes", "first", [](QQuickItem *item) { delete item; }, "pill_a"}),
    [](const ::testing::TestParamInfo<Going> &info) { return std::string(info.param.name); });

// The focused pill is made anew with its list: the keys fall to the panel, which then hides.
TEST(HandOnAfterAPillWentWithItsList, theHiddenPanelGivesTheKeysToTheScreensRule)
{
    ScreenHarness screen({1280, 720}, true);
    QQuickItem *root = screen.loadQml(withARule);
    screen.item("pill_a")->forceActiveFocus();
    root->setProperty("pills", QStringList{"c", "d"});
    ASSERT_FALSE(screen.item("pill_a"));
    screen.item("panel")->setVisible(false);
    EXPECT_TRUE(screen.waitForFocus("home")) << "the keys are with " << screen.focusedName().toStdString();
}

// Without a rule of its own the screen hands the keys to the nearest control in view, also when
// none is left in the group the hidden one was in.
TEST(HandOnWithoutARule, theNearestControlInViewTakesTheKeys)
{
    QByteArray withoutARule = withARule;
    withoutARule.replace("TvHandOn.to: home", "");
    ScreenHarness screen({1280, 720}, true);
    screen.loadQml(withoutARule);
    screen.item("first")->forceActiveFocus();
    screen.item("panel")->setVisible(false);
    EXPECT_TRUE(screen.waitForFocus("elsewhere")) << "the keys are with " << screen.focusedName().toStdString();
}

} // namespace
