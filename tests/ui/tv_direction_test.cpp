#include "ui/tv/tv_direction.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using zelto::chooseInDirection;
using zelto::TvDirection;

namespace {

struct DirectionCase {
    const char *name;
    QRectF from;
    QList<QRectF> candidates;
    TvDirection direction;
    int expected;
};

// Two rows of three 100 x 100 tiles with gaps of 20: top row y 0, bottom row y 120.
const QList<QRectF> grid{{0, 0, 100, 100},   {120, 0, 100, 100},   {240, 0, 100, 100},
                         {0, 120, 100, 100}, {120, 120, 100, 100}, {240, 120, 100, 100}};

const DirectionCase cases[] = {
    {"right to the neighbour", {0, 0, 100, 100}, grid, TvDirection::right, 1},
    {"left to the neighbour", {240, 0, 100, 100}, grid, TvDirection::left, 1},
    {"down to the tile below", {120, 0, 100, 100}, grid, TvDirection::down, 4},
    {"up to the tile above", {240, 120, 100, 100}, grid, TvDirection::up, 2},
    {"nothing beyond the left edge", {0, 0, 100, 100}, grid, TvDirection::left, -1},
    {"nothing above the top row", {120, 0, 100, 100}, grid, TvDirection::up, -1},
    {"no candidates", {0, 0, 100, 100}, {}, TvDirection::right, -1},
    // A shorter row below: from the third column down goes to the nearest tile of that row.
    {"down into a shorter row", {240, 0, 100, 100}, {{0, 120, 100, 100}, {120, 120, 100, 100}}, TvDirection::down, 1},
    // A nearer tile off the band loses to a farther one in the band.
    {"band beats distance", {0, 0, 100, 100}, {{110, 150, 100, 100}, {400, 10, 100, 100}}, TvDirection::right, 1},
    // In the band the nearest edge wins, then the smaller offset across.
    {"nearest edge in the band", {0, 0, 100, 100}, {{300, 0, 100, 100}, {150, 50, 100, 100}}, TvDirection::right, 1},
    {"same edge, smaller offset", {0, 0, 100, 100}, {{150, 60, 100, 100}, {150, 0, 100, 100}}, TvDirection::right, 1},
    // Equal candidates keep tree order.
    {"ties keep tree order", {100, 0, 100, 100}, {{100, 200, 100, 100}, {100, 200, 100, 100}}, TvDirection::down, 0},
    // A wide field above a row of tiles: down enters the row at its first tile.
    {"wide to narrow",
     {0, 0, 600, 60},
     {{250, 100, 100, 100}, {0, 100, 100, 100}, {500, 100, 100, 100}},
     TvDirection::down,
     1},
    // A narrow button over the far end of a wide one: down still picks the wide one.
    {"narrow to wide", {500, 0, 100, 60}, {{0, 100, 600, 60}}, TvDirection::down, 0},
    // Left from a button at the end of a card: nothing beside it, and the wide button below is
    // no target of a move to the left.
    {"sideways never goes down", {900, 0, 100, 40}, {{0, 60, 1000, 48}}, TvDirection::left, -1},
    // A move to the side keeps to its line: past the end of a short row it finds nothing,
    // though a longer row's tiles lie beyond; from a heading's button at the end of its line
    // the tiles below are no target either.
    {"right past the end of a row",
     {120, 0, 100, 100},
     {{0, 0, 100, 100}, {0, 120, 100, 100}, {240, 120, 100, 100}, {360, 120, 100, 100}},
     TvDirection::right,
     -1},
    {"left from the end of a heading",
     {900, 0, 60, 30},
     {{0, 60, 100, 100}, {120, 60, 100, 100}},
     TvDirection::left,
     -1},
    // A control beside that overlaps the line at all is on it.
    {"beside on the line", {0, 100, 100, 40}, {{300, 130, 80, 80}, {150, 300, 40, 40}}, TvDirection::right, 0},
    // Overlapping rectangles (a tile under the focused one) are not beyond it.
    {"overlap is not beyond", {0, 0, 100, 100}, {{30, 0, 100, 100}}, TvDirection::right, -1},
};

void PrintTo(const DirectionCase &c, std::ostream *out)
{
    *out << '"' << c.name << '"';
}

class ChooseInDirection : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(ChooseInDirection, picksTheExpectedCandidate)
{
    const DirectionCase &c = GetParam();
    EXPECT_EQ(chooseInDirection(c.from, c.candidates, c.direction), c.expected);
}

// Up from a poster of a row: the chip of the row of chips above reaches across the whole row,
// so it wins over the banner's button further up that lies right over the poster.
TEST(ChooseInDirectionTargets, aRowThatScrollsSidewaysIsInTheBandWhereverItsTilesAre)
{
    const QRectF poster{500, 300, 128, 192};
    const QRectF chips{0, 200, 1000, 52};
    const QRectF banner{0, 0, 1000, 180};
    const QList<zelto::TvTarget> targets{{{500, 120, 120, 48}, banner}, {{16, 210, 60, 33}, chips}};
    EXPECT_EQ(chooseInDirection(poster, targets, TvDirection::up), 1);
    // Down from the banner's button the chip comes before the poster.
    EXPECT_EQ(chooseInDirection(targets[0].rect, {{poster, poster}, targets[1]}, TvDirection::down), 1);
    // Only its reach widens a target: without it the banner's button is the one over the poster.
    EXPECT_EQ(chooseInDirection(poster, QList<QRectF>{targets[0].rect, targets[1].rect}, TvDirection::up), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChooseInDirection, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<DirectionCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name)
                                 ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

} // namespace
