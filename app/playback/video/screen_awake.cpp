/*
 * Keeps one process-wide claim count shared by every ScreenAwake instance. The wake lock is held
 * while the count is above zero, and setLock moves a held state from the old lock to the new one.
 */
#include "playback/video/screen_awake.h"

#include "engine/wake_lock.h"

namespace zelto {

namespace {

struct Claims {
    std::shared_ptr<WakeLock> lock;
    int count = 0;
};

Claims &claims()
{
    static Claims process;
    return process;
}

} // namespace

void ScreenAwake::setLock(std::shared_ptr<WakeLock> lock)
{
    Claims &all = claims();
    if (all.lock && all.count > 0)
        all.lock->setHeld(false);
    all.lock = std::move(lock);
    if (all.lock && all.count > 0)
        all.lock->setHeld(true);
}

ScreenAwake::~ScreenAwake()
{
    setHeld(false);
}

void ScreenAwake::setHeld(bool held)
{
    if (held == m_held)
        return;
    m_held = held;
    Claims &all = claims();
    all.count += held ? 1 : -1;
    // Only the 0→1 and 1→0 changes touch the lock.
    if (all.lock && all.count == (held ? 1 : 0))
        all.lock->setHeld(held);
}

} // namespace zelto
