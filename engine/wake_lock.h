#pragma once

namespace zelto {

// Keeps the display on and the screen saver away while held, served by a platform plug-in.
class WakeLock
{
public:
    virtual ~WakeLock() = default;
    // Holding again while held, or letting go while not held, changes nothing.
    virtual void setHeld(bool held) = 0;
};

} // namespace zelto
