/*
 * Tests the harness itself. Each kind of QML engine fault must become a non-fatal failure of the
 * running test: one raised while an item is made, one in a binding, a binding loop, or one in a
 * key handler. A page closed while still shown must report nothing.
 */
#include "screen_harness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using zelto::testing::ScreenHarness;

namespace {

// What the QML engine reports fails the running test, whenever it happens.
TEST(ScreenHarness, qmlErrorsFailTheTestThatCausedThem)
{
    const struct {
        const char *name;
        QByteArray qml;
        const char *failure;
    } cases[] = {
        {"TypeError while made", "import QtQuick\nItem { Component.onCompleted: { const none = null; none.width } }",
         "TypeError: Cannot read property 'width' of null"},
        {"ReferenceError in a binding", "import QtQuick\nItem { width: missingName }",
         "ReferenceError: missingName is not defined"},
        {"binding loop", "import QtQuick\nItem { property int a: b + 1; property int b: a + 1 }", "Binding loop"},
        {"TypeError in a key handler",
         "import QtQuick\nItem { Keys.onReturnPressed: { const none = null; none.go() } }", "TypeError"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScreenHarness screen;
        // This passes only when the block raises a failure whose message contains c.failure; the
        // Return click is what reaches the key handler case.
        EXPECT_NONFATAL_FAILURE(
            {
                screen.loadQml(c.qml);
                screen.click(Qt::Key_Return);
            },
            c.failure);
    }
}

// The harness reports every engine warning as a failure, so destroying it here proves that
// teardown raises none.
TEST(ScreenHarness, closingAShownPageReportsNothing)
{
    // A frame around a page with bindings up the tree, closed with the page still shown.
    ScreenHarness screen;
    ASSERT_TRUE(screen.loadPage(R"(
import QtQuick
Item {
    id: page
    Item {
        width: page.width - 10
        height: parent.height
        Rectangle { width: parent.width; height: page.height / 2 }
    }
})"));
}

} // namespace
