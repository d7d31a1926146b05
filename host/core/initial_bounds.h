#pragma once

namespace zelto {

// A screen rectangle in the platform's pixels.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the window first appears, in logical pixels.
struct InitialBounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const InitialBounds &) const = default;
};

// 80 % of the work area, at most 1280 × 760 and at least 800 × 500 where the area allows it,
// centred. The work area is in the platform's pixels; scale is its pixels per logical pixel
// (a scale of 0 or less counts as 1).
InitialBounds ComputeInitialBounds(const ScreenRect &workArea, double scale);

} // namespace zelto
