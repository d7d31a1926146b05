#pragma once

#include "engine/wake_lock.h"

namespace zelto {

// The wake lock on Windows: the UI thread's execution state keeps the display on.
class DisplayWakeLock final : public WakeLock
{
public:
    ~DisplayWakeLock() override;

    void setHeld(bool held) override;

private:
    bool m_held = false;
};

} // namespace zelto
