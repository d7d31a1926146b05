#pragma once

#include <windows.h>

namespace zelto::win32 {

// Borderless full screen over a window's whole monitor (taskbar included), keeping the style
// and placement of before so that leaving restores size, position and frame.
class FullScreenPlacement
{
public:
    FullScreenPlacement();

    void Enter(HWND window);
    void Leave(HWND window) const;
    // Covers the monitor nearest to the window again, e.g. after it moved to another DPI.
    static void FitToMonitor(HWND window);

private:
    LONG m_savedStyle = 0;
    WINDOWPLACEMENT m_savedPlacement;
};

} // namespace zelto::win32
