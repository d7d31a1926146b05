/*
 * Feeds ComputeInitialBounds a work-area rectangle and a scale, then compares the whole returned
 * InitialBounds for each row of a table. The expected values are in logical units: the 150 % row
 * with a work area starting at x = 1920 expects x = 1920 / 1.5 + 128 = 1408.
 */
#include "host/core/initial_bounds.h"

#include <gtest/gtest.h>
#include <ostream>

using zelto::ComputeInitialBounds;
using zelto::InitialBounds;
using zelto::ScreenRect;

namespace zelto {
// GoogleTest finds this overload by argument-dependent lookup, so it must sit in namespace zelto
// beside InitialBounds. A failure then prints the bounds as "(320, 140) 1280 x 760" instead of raw
// bytes.
void PrintTo(const InitialBounds &b, std::ostream *out)
{
    *out << "(" << b.x << ", " << b.y << ") " << b.width << " x " << b.height;
}
} // namespace zelto

TEST(ComputeInitialBounds, SizesAndCentresInTheLogicalWorkArea)
{
    const struct {
        const char *name;
        ScreenRect area;
        double scale;
        InitialBounds expected;
    } cases[] = {
        {"1920 x 1040 at 100 %", {0, 0, 1920, 1040}, 1.0, {320, 140, 1280, 760}},
        {"1366 x 728 at 100 %", {0, 0, 1366, 728}, 1.0, {137, 73, 1092, 582}},
        // 853 x 453 logical: the width is raised to 800, the height is not (453 < 540).
        {"1280 x 680 at 150 %", {0, 0, 1280, 680}, 1.5, {26, 45, 800, 362}},
        {"work area starting at x = 1920", {1920, 0, 3840, 1040}, 1.0, {2240, 140, 1280, 760}},
        {"work area starting at x = 1920 at 150 %", {1920, 0, 3840, 1040}, 1.5, {1280 + 128, 69, 1024, 554}},
        {"scale 0 counts as 1", {0, 0, 1366, 728}, 0.0, {137, 73, 1092, 582}},
        {"negative scale counts as 1", {0, 0, 1366, 728}, -2.0, {137, 73, 1092, 582}},
        {"height raised to 500 from 540 up", {0, 0, 1000, 600}, 1.0, {100, 50, 800, 500}},
        {"too small to raise anything", {0, 0, 700, 480}, 1.0, {70, 48, 560, 384}},
    };
    // The streamed name is what tells which row failed, since EXPECT_EQ alone prints only the two
    // bounds.
    for (const auto &c : cases)
        EXPECT_EQ(ComputeInitialBounds(c.area, c.scale), c.expected) << c.name;
}
