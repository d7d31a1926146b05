/*
 * Turns a framed window into a borderless one that covers its monitor, and back again. Enter saves
 * the style and placement, strips the overlapped-window bits and calls FitToMonitor. Leave writes
 * back exactly what Enter saved, so the calls pair as Enter then Leave on one object.
 */
#include "host/platform/win32/full_screen_placement.h"

namespace zelto::win32 {

FullScreenPlacement::FullScreenPlacement() : m_savedPlacement{}
{
    // GetWindowPlacement and SetWindowPlacement need length set to the structure's size; it is set
    // once because both calls reuse the same structure.
    m_savedPlacement.length = sizeof(WINDOWPLACEMENT);
}

void FullScreenPlacement::Enter(HWND window)
{
    m_savedStyle = GetWindowLongW(window, GWL_STYLE);
    GetWindowPlacement(window, &m_savedPlacement);
    // Clearing only the WS_OVERLAPPEDWINDOW bits removes the caption, frame and system buttons,
    // while other style bits such as WS_VISIBLE stay as they were.
    SetWindowLongW(window, GWL_STYLE, m_savedStyle & ~static_cast<LONG>(WS_OVERLAPPEDWINDOW));
    FitToMonitor(window);
}

void FullScreenPlacement::Leave(HWND window) const
{
    SetWindowLongW(window, GWL_STYLE, m_savedStyle);
    SetWindowPlacement(window, &m_savedPlacement);
    // A style written with SetWindowLongW takes effect only after SetWindowPos with
    // SWP_FRAMECHANGED; the other flags keep the position, size and order that the restored
    // placement set.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

void FullScreenPlacement::FitToMonitor(HWND window)
{
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    const RECT &area = info.rcMonitor;
    // rcMonitor is used instead of rcWork, so the window spans the taskbar; HWND_TOP raises it
    // above its siblings.
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
}

} // namespace zelto::win32
