/*
 * Windows wake lock that passes each change to KeepDisplayOn and records only the changes Windows
 * accepted.
 */
#include "plugins/display_wake_lock.h"

#include "host/platform/win32/execution_state.h"

namespace zelto {

DisplayWakeLock::~DisplayWakeLock()
{
    setHeld(false);
}

void DisplayWakeLock::setHeld(bool held)
{
    // A call for the state already held is skipped; a refused change leaves m_held as it was, so a
    // later call tries Windows again.
    if (held != m_held && win32::KeepDisplayOn(held))
        m_held = held;
}

} // namespace zelto
