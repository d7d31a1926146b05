#include "host/platform/win32/execution_state.h"

#include <windows.h>

namespace zelto::win32 {

// true keeps the system and the display awake until the next call on this thread, and false clears
// that request; the result tells whether the system accepted the change.
bool KeepDisplayOn(bool on)
{
    const EXECUTION_STATE state = on ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED : ES_CONTINUOUS;
    return SetThreadExecutionState(state) != 0;
}

} // namespace zelto::win32
