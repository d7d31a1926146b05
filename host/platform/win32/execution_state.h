#pragma once

namespace zelto::win32 {

// Keeps the display on and the system from sleeping while on, for as long as the calling
// thread lives or until switched off; false when Windows refused.
bool KeepDisplayOn(bool on);

} // namespace zelto::win32
