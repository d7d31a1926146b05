/*
 * Tests FullScreenPlacement on a real overlapped STATIC window. Enter must strip the frame styles
 * and cover the monitor, and Leave must restore the exact style and rectangle from before.
 * FitToMonitor must cover the monitor again after the window was moved. windowRect and monitorRect
 * read the two rectangles that are compared.
 */
#include "host/platform/win32/full_screen_placement.h"

#include <gtest/gtest.h>

using zelto::win32::FullScreenPlacement;

namespace {

// RECT has no equality operator of its own, so the comparisons need this one.
bool operator==(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT monitorRect(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // MONITOR_DEFAULTTONEAREST always yields a monitor, even for a window outside every screen.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

class FullScreenPlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The system STATIC class needs no registration, and the frame is WS_OVERLAPPEDWINDOW at
        // 100, 120, 640 by 360.
        window = CreateWindowExW(0, L"STATIC", L"Zelto TV", WS_OVERLAPPEDWINDOW, 100, 120, 640, 360, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
    }
    void TearDown() override { DestroyWindow(window); }

    HWND window = nullptr;
};

// The frame parts of WS_OVERLAPPEDWINDOW that full screen must remove.
constexpr LONG frameBits = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

} // namespace

TEST_F(FullScreenPlacementTest, EnterCoversTheMonitorWithoutFrameAndLeaveRestoresEverything)
{
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    const RECT before = windowRect(window);
    // Confirms that the window starts with every frame bit, so the later zero check is meaningful.
    ASSERT_EQ(style & frameBits, frameBits);

    FullScreenPlacement placement;
    placement.Enter(window);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & frameBits, 0);
    EXPECT_TRUE(windowRect(window) == monitorRect(window));

    placement.Leave(window);
    // The full style word is compared, not just the frame bits.
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), style);
    EXPECT_TRUE(windowRect(window) == before);
}

TEST_F(FullScreenPlacementTest, FitToMonitorCoversTheMonitorAgain)
{
    FullScreenPlacement placement;
    placement.Enter(window);
    // The window is moved and resized away from full screen. The static FitToMonitor then has to
    // cover the monitor without the saved placement.
    SetWindowPos(window, nullptr, 30, 40, 300, 200, SWP_NOZORDER);
    FullScreenPlacement::FitToMonitor(window);
    EXPECT_TRUE(windowRect(window) == monitorRect(window));
}
