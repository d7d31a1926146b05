#pragma once

#include "host/core/initial_bounds.h"

namespace zelto::win32 {

// The primary display's work area (the taskbar left out), in physical pixels; (0, 0, 1280, 720)
// when the system does not say.
ScreenRect PrimaryWorkArea();

// DPI ÷ 96 of the monitor that holds the point (the primary monitor when none does); 0 when
// the system does not say.
double MonitorScale(int x, int y);

} // namespace zelto::win32
