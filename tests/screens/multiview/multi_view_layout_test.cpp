// The grid the screen starts with: how many tiles for the channels, the line and the device,
// their places, the tile counts offered and the hint; and six tiles chosen on a line that
// allows six streams.
#include "multi_view_fixture.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// One row of the parameter table: the channel and connection counts given to channels(), whether
// the fixture runs as a television, then the tile count, grid shape, visible chips, checked chip
// and hint text the screen must show.
struct LayoutCase {
    const char *name;
    int channels;
    int connections;
    bool tv;
    int tiles;
    int columns;
    // Zero only in the case with no channels; the test then takes a tile height of 0 instead of
    // dividing by it.
    int rows;
    QStringList chips;  // the tile counts offered
    QString chosenChip; // the one shown chosen, "" for none
    QString hint;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class MultiViewLayoutTest : public MultiViewTest, public ::testing::WithParamInterface<LayoutCase>
{
protected:
    // GetParam already works in the constructor, so the case's tv flag picks the fixture's device
    // before the screen is built.
    MultiViewLayoutTest() : MultiViewTest(GetParam().tv) {}

    // Looks up multiviewCount2, 4 and 6 in that order and keeps those that exist and are visible,
    // so the list compares directly with the ordered chips of a case.
    QStringList shownChips()
    {
        QStringList chips;
        for (const char *count : {"2", "4", "6"}) {
            QQuickItem *chip = screen().item(QStringLiteral("multiviewCount") + count);
            if (chip && chip->isVisible())
                chips.append(count);
        }
        return chips;
    }

    // The first visible chip whose checked property is true, or an empty string when none is
    // checked; the table's "" stands for that.
    QString chosenChip()
    {
        for (const QString &count : shownChips()) {
            // No null check is needed here because shownChips only returns chips it found.
            if (screen().item(QStringLiteral("multiviewCount") + count)->property("checked").toBool())
                return count;
        }
        return {};
    }
};

// Tile i must sit at column i % columns and row i / columns, each an equal share of the grid. In
// FourOnATelevision, with 2 columns, tile 3 is at x = width and y = height.
TEST_P(MultiViewLayoutTest, TilesFillTheGridRowByRow)
{
    const LayoutCase &c = GetParam();
    open(channels(c.channels, c.connections));
    QQuickItem *grid = screen().item(QStringLiteral("multiviewGrid"));
    ASSERT_TRUE(grid);
    ASSERT_EQ(multiView()->tiles()->count(), c.tiles);
    const qreal width = grid->width() / c.columns;
    // Guards the division for the empty grid, whose case has 0 rows.
    const qreal height = c.rows > 0 ? grid->height() / c.rows : 0;
    for (int index = 0; index < c.tiles; ++index) {
        QQuickItem *shown = tile(index);
        ASSERT_TRUE(shown) << index;
        // Tiles are filled from the start of the channel list in order, so tile i shows channel i.
        EXPECT_EQ(channelOf(index), index);
        EXPECT_DOUBLE_EQ(shown->x(), (index % c.columns) * width) << index;
        EXPECT_DOUBLE_EQ(shown->y(), (index / c.columns) * height) << index;
        EXPECT_DOUBLE_EQ(shown->width(), width) << index;
        EXPECT_DOUBLE_EQ(shown->height(), height) << index;
    }
    // No tile exists one past the expected count.
    EXPECT_EQ(tile(c.tiles), nullptr);
    EXPECT_EQ(shownChips(), c.chips);
    EXPECT_EQ(chosenChip(), c.chosenChip);
    EXPECT_EQ(screen().item(QStringLiteral("multiviewHint"))->property("text").toString(), c.hint);
    // Focus lands on the first tile only when there is one.
    if (c.tiles > 0) {
        EXPECT_TRUE(screen().waitForFocus(QStringLiteral("multiviewTile0")));
    }
}

// The two hint texts the table expects: the keys hint normally, the turns hint when there are
// fewer connections than tiles.
const QString keys = QStringLiteral("tr:multiview_keys");
const QString turns = QStringLiteral("tr:mv_rotate");

// The table shows that the grid starts at four tiles even from six connections, and that the six
// chip only appears from six connections. Three channels give three tiles in a 2 by 2 grid with
// only the two chip and none checked. One channel gets one tile at half the width.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiViewLayoutTest,
    ::testing::Values(LayoutCase{"TwoOnADesktop", 8, 2, false, 2, 2, 1, {"2", "4"}, "2", keys},
                      LayoutCase{"FourOnATelevision", 8, 4, true, 4, 2, 2, {"2", "4"}, "4", keys},
                      LayoutCase{"SixOfferedFromSixConnections", 8, 6, true, 4, 2, 2, {"2", "4", "6"}, "4", keys},
                      LayoutCase{"FiveConnectionsHideSix", 8, 5, true, 4, 2, 2, {"2", "4"}, "4", keys},
                      LayoutCase{"ThreeChannelsOnATelevision", 3, 6, true, 3, 2, 2, {"2"}, "", keys},
                      LayoutCase{"OneChannelTakesHalfTheWidth", 1, 1, false, 1, 2, 1, {}, "", keys},
                      LayoutCase{"FewerConnectionsThanTiles", 8, 1, true, 4, 2, 2, {"2", "4"}, "4", turns},
                      LayoutCase{"NoChannelsShowNothing", 0, 1, true, 0, 2, 0, {}, "", keys}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) { return std::string(info.param.name); });

class MultiViewSixTest : public MultiViewTest
{
protected:
    MultiViewSixTest() : MultiViewTest(true) {}
};

// After the six chip is clicked, the grid becomes 3 columns by 2 rows. Tile 5 is in column 5 % 3 =
// 2, so it starts at two thirds of the grid width.
TEST_F(MultiViewSixTest, SixTilesOnSixConnectionsAllPlayInThreeColumns)
{
    open(channels(8, 6));
    // Emits the chip's clicked signal directly, with no pointer input.
    QMetaObject::invokeMethod(screen().item(QStringLiteral("multiviewCount6")), "clicked");
    ASSERT_EQ(multiView()->tiles()->count(), 6);
    EXPECT_EQ(multiView()->columns(), 3);
    EXPECT_EQ(multiView()->rows(), 2);
    EXPECT_TRUE(screen().item(QStringLiteral("multiviewCount6"))->property("checked").toBool());
    EXPECT_DOUBLE_EQ(tile(5)->x(), 2 * screen().item(QStringLiteral("multiviewGrid"))->width() / 3);
    EXPECT_TRUE(waitUntilPlaying({0, 1, 2, 3, 4, 5}));
    // Six connections cover six tiles, so no turns are taken.
    EXPECT_FALSE(multiView()->rotating());
    EXPECT_EQ(screen().item(QStringLiteral("multiviewHint"))->property("text").toString(), keys);

    // Back to two: the last tiles go with their engines.
    QMetaObject::invokeMethod(screen().item(QStringLiteral("multiviewCount2")), "clicked");
    EXPECT_EQ(multiView()->tiles()->count(), 2);
    EXPECT_TRUE(waitUntilPlaying({0, 1}));
    // Counts the tile engines that still exist and are not disposed; it must fall to exactly two
    // once the dropped tiles have let their engines go.
    EXPECT_TRUE(advanceUntil([this] {
        return std::count_if(tileEngines().cbegin(), tileEngines().cend(),
                             [](const QPointer<Engine> &engine) { return engine && !engine->disposed(); }) == 2;
    }));
}

} // namespace
