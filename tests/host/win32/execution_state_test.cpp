#include "host/platform/win32/execution_state.h"

#include <gtest/gtest.h>
#include <windows.h>

using zelto::win32::KeepDisplayOn;

namespace {

constexpr EXECUTION_STATE awake = ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED;

// The thread's state as it stands: setting it to what it is returns the previous value.
EXECUTION_STATE currentState()
{
    const EXECUTION_STATE state = SetThreadExecutionState(ES_CONTINUOUS);
    SetThreadExecutionState(state);
    return state;
}

} // namespace

TEST(ExecutionState, KeepsTheDisplayOnUntilSwitchedOff)
{
    ASSERT_TRUE(KeepDisplayOn(true));
    EXPECT_EQ(currentState() & (ES_CONTINUOUS | awake), ES_CONTINUOUS | awake);
    ASSERT_TRUE(KeepDisplayOn(false));
    EXPECT_EQ(currentState() & awake, 0u);
}
