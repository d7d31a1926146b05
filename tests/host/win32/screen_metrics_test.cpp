/*
 * Compares PrimaryWorkArea with the primary monitor's work area read straight from the Win32 API,
 * and MonitorScale with the DPI the environment says the run uses. ComputeInitialBounds is checked
 * against a width and a centring worked out here from the same logical work area.
 */
#include "host/platform/win32/screen_metrics.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

using zelto::ComputeInitialBounds;
using zelto::win32::MonitorScale;
using zelto::win32::PrimaryWorkArea;

namespace {

// run_under_wine.sh runs these tests at 96 DPI and again at 144 (LogPixels in the registry).
double expectedScale()
{
    const char *dpi = std::getenv("ZELTO_EXPECTED_DPI");
    // Unset means 96 DPI and a scale of 1; ZELTO_EXPECTED_DPI=144 gives 1.5.
    return (dpi ? std::atoi(dpi) : 96) / 96.0;
}

RECT primaryWorkAreaOfMonitor()
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // MONITOR_DEFAULTTOPRIMARY returns the primary monitor even if no monitor contains 0,0.
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcWork;
}

} // namespace

TEST(DisplayMetrics, WorkAreaIsThePrimaryMonitorsWorkArea)
{
    const RECT expected = primaryWorkAreaOfMonitor();
    const auto area = PrimaryWorkArea();
    EXPECT_EQ(area.left, expected.left);
    EXPECT_EQ(area.top, expected.top);
    EXPECT_EQ(area.right, expected.right);
    EXPECT_EQ(area.bottom, expected.bottom);
    EXPECT_GT(area.right - area.left, 0);
}

TEST(DisplayMetrics, ScaleFollowsTheSystemDpi)
{
    const auto area = PrimaryWorkArea();
    EXPECT_DOUBLE_EQ(MonitorScale(area.left, area.top), expectedScale());
    // A point on no monitor falls back to the primary one.
    EXPECT_DOUBLE_EQ(MonitorScale(-100000, -100000), expectedScale());
}

TEST(DisplayMetrics, InitialBoundsAreCentredInTheLogicalWorkArea)
{
    const auto area = PrimaryWorkArea();
    const double scale = MonitorScale(area.left, area.top);
    const auto bounds = ComputeInitialBounds(area, scale);
    const int width = static_cast<int>((area.right - area.left) / scale);
    const int height = static_cast<int>((area.bottom - area.top) / scale);
    // Example at 144 DPI on a 1920 by 1040 work area: scale 1.5, logical width 1280, 80% of it is
    // 1024, below the cap of 1280.
    EXPECT_EQ(bounds.width, std::min(static_cast<int>(width * 0.8), 1280));
    // Continuing the example with left 0: x is 0 + (1280 - 1024) / 2 = 128; height is not checked
    // by formula, only used for centring.
    EXPECT_EQ(bounds.x, static_cast<int>(area.left / scale) + (width - bounds.width) / 2);
    EXPECT_EQ(bounds.y, static_cast<int>(area.top / scale) + (height - bounds.height) / 2);
}
