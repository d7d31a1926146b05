/*
 * Checks how TvPress, wrapped around a focused tile, turns remote keys into press and long-press
 * signals. The QML root counts each signal in a property, and countsOf reads those counts back
 * after keys are sent through ScreenHarness. SetUp loads the screen and focuses the tile before
 * each test. A short OK presses on release, a held OK fires one long press, Info and Menu fire one
 * at once, other keys reach the tile, and a control nested deeper is left alone.
 */
#include "screen_harness.h"

#include <gtest/gtest.h>

using zelto::testing::ScreenHarness;

namespace {

// A tile wrapped in TvPress, with a tile nested inside it that the wrapper must ignore.
const QByteArray wrapped = R"(
import QtQuick
import ZeltoTV

TvCanvas {
    property int presses: 0
    property int longs: 0
    property int taps: 0
    property int innerTaps: 0

    TvPress {
        x: 20
        y: 20
        onPress: presses++
        onLongPress: longs++

        FocusRing {
            objectName: "tile"
            width: 300
            height: 200
            onTap: taps++

            FocusRing {
                objectName: "inner"
                x: 20
                y: 20
                width: 100
                height: 100
                onTap: innerTaps++
            }
        }
    }
}
)";

// One reading of the wrapper's and tile's counters; innerTaps is read on its own where a test
// needs it.
struct Counts {
    int presses;
    int longs;
    int taps;
};

Counts countsOf(const QQuickItem *root)
{
    return {root->property("presses").toInt(), root->property("longs").toInt(), root->property("taps").toInt()};
}

class TvPressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = screen.loadQml(wrapped);
        // Every test starts with the keys on the tile under the wrapper, so the wrapper sees each
        // key sent.
        screen.item("tile")->forceActiveFocus();
    }

    ScreenHarness screen{{1280, 720}, true};
    QQuickItem *root = nullptr;
};

TEST_F(TvPressTest, shortOkPressesOnRelease)
{
    screen.press(Qt::Key_Select);
    // The press alone counts nothing: until the release it may still become a long press.
    EXPECT_EQ(countsOf(root).presses, 0);
    screen.release(Qt::Key_Select);
    const Counts counts = countsOf(root);
    EXPECT_EQ(counts.presses, 1);
    EXPECT_EQ(counts.longs, 0);
    EXPECT_EQ(counts.taps, 0); // OK never reaches the tile's own activation
}

TEST_F(TvPressTest, heldOkFiresOneLongPressAndNoPress)
{
    // Select and Return are both taken as OK; each round holds the key through six repeats.
    for (int key : {Qt::Key_Select, Qt::Key_Return}) {
        screen.press(key);
        for (int i = 0; i < 6; ++i)
            screen.repeat(key);
        screen.release(key);
    }
    const Counts counts = countsOf(root);
    // One long press per held key, two rounds giving 2; the repeats add none.
    EXPECT_EQ(counts.longs, 2);
    EXPECT_EQ(counts.presses, 0);
    EXPECT_EQ(counts.taps, 0);
}

TEST_F(TvPressTest, infoAndMenuFireTheLongPressAtOnce)
{
    // Info fires its long press on the press itself, not after repeats.
    screen.press(Qt::Key_Info);
    EXPECT_EQ(countsOf(root).longs, 1);
    // The repeat and release of Info add nothing, so longs reaches 2 only through Menu.
    screen.repeat(Qt::Key_Info);
    screen.release(Qt::Key_Info);
    screen.click(Qt::Key_Menu);
    EXPECT_EQ(countsOf(root).longs, 2);
    EXPECT_EQ(countsOf(root).presses, 0);
}

TEST_F(TvPressTest, releaseWithoutPressDoesNothing)
{
    screen.release(Qt::Key_Select); // the OK that opened the screen
    EXPECT_EQ(countsOf(root).presses, 0);
}

TEST_F(TvPressTest, otherKeysGoOnToTheControl)
{
    // Space is not an OK key for the wrapper, so it goes on to the tile's onTap.
    screen.click(Qt::Key_Space);
    EXPECT_EQ(countsOf(root).taps, 1);
    EXPECT_EQ(countsOf(root).presses, 0);
}

TEST_F(TvPressTest, aControlNestedDeeperIsNotTheWrappers)
{
    // The inner ring is not the wrapper's tile: Select taps it and Info fires nothing.
    screen.item("inner")->forceActiveFocus();
    screen.click(Qt::Key_Select);
    screen.click(Qt::Key_Info);
    EXPECT_EQ(root->property("innerTaps").toInt(), 1);
    EXPECT_EQ(countsOf(root).presses, 0);
    EXPECT_EQ(countsOf(root).longs, 0);
}

} // namespace
