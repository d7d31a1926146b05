#pragma once

#include <memory>

namespace zelto {

class WakeLock;

// One video view's claim on keeping the screen awake: the platform's wake lock is held while
// at least one view claims it (several play at once in the multi-view).
class ScreenAwake
{
public:
    // The platform's lock; none: nothing is held.
    static void setLock(std::shared_ptr<WakeLock> lock);

    ScreenAwake() = default;
    ~ScreenAwake();
    ScreenAwake(const ScreenAwake &) = delete;
    ScreenAwake &operator=(const ScreenAwake &) = delete;

    void setHeld(bool held);
    bool held() const { return m_held; }

private:
    bool m_held = false;
};

} // namespace zelto
