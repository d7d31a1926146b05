/*
 * Reads display geometry and scale straight from Windows, with fixed fallbacks when a query fails.
 */
#include "host/platform/win32/screen_metrics.h"

#include <windows.h>

#include <shellscalingapi.h>

namespace zelto::win32 {

ScreenRect PrimaryWorkArea()
{
    // The rectangle is preset, so a failing SystemParametersInfoW leaves the 1280 by 720 default
    // in place.
    RECT area{0, 0, 1280, 720};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return {area.left, area.top, area.right, area.bottom};
}

double MonitorScale(int x, int y)
{
    HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY);
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return 0;
    // Only the horizontal DPI is used; for example, 144 dpi gives 1.5.
    return dpiX / 96.0;
}

} // namespace zelto::win32
