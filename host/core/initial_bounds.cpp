/*
 * Works out the main window's first rectangle: the work area is turned into logical pixels by
 * dividing by the scale (truncating), 80 % of each side is taken and capped at widest × tallest,
 * the floors are applied where the area is large enough, and the result is centred inside the work
 * area.
 */
#include "host/core/initial_bounds.h"

#include <algorithm>

namespace zelto {

namespace {

constexpr double share = 0.8;
constexpr double widest = 1280;
constexpr double tallest = 760;
constexpr int narrowest = 800;
constexpr int lowest = 500;
constexpr int lowestArea = 540;

int logical(int pixels, double scale)
{
    return static_cast<int>(pixels / scale);
}

} // namespace

// Example: a 1920 × 1040 area at (0, 0) with scale 1.5 is 1280 × 693 logical, which gives 1024 ×
// 554 placed at (128, 69).
InitialBounds ComputeInitialBounds(const ScreenRect &workArea, double scale)
{
    if (scale <= 0)
        scale = 1;
    const int areaWidth = logical(workArea.right - workArea.left, scale);
    const int areaHeight = logical(workArea.bottom - workArea.top, scale);
    InitialBounds bounds;
    bounds.width = static_cast<int>(std::min(areaWidth * share, widest));
    bounds.height = static_cast<int>(std::min(areaHeight * share, tallest));
    if (bounds.width < narrowest && areaWidth >= narrowest)
        bounds.width = narrowest;
    // The height floor needs an area at least lowestArea high, so an area 520 high keeps 416.
    if (bounds.height < lowest && areaHeight >= lowestArea)
        bounds.height = lowest;
    bounds.x = (areaWidth - bounds.width) / 2 + logical(workArea.left, scale);
    bounds.y = (areaHeight - bounds.height) / 2 + logical(workArea.top, scale);
    return bounds;
}

} // namespace zelto
