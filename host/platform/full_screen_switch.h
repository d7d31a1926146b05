#pragma once

#include <memory>

class QWindow;

namespace zelto {

// Borderless full screen over the window's whole monitor, keeping what the window looked like
// before (its style and placement) so that leaving restores size, position and frame.
class FullScreenSwitch
{
public:
    explicit FullScreenSwitch(QWindow *window);
    ~FullScreenSwitch();
    FullScreenSwitch(const FullScreenSwitch &) = delete;
    FullScreenSwitch &operator=(const FullScreenSwitch &) = delete;

    void Enter();
    void Leave();
    // Covers the window's monitor again, after it moved to another one.
    void Refit();

private:
    struct Saved;
    QWindow *m_window;
    std::unique_ptr<Saved> m_saved;
};

} // namespace zelto
