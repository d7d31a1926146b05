/*
 * Implements full screen on Windows by handing the window's native handle to
 * win32::FullScreenPlacement. The placement kept in Saved lets Leave restore what Enter recorded,
 * while Refit uses no saved state.
 */
#include "host/platform/full_screen_switch.h"

#include "host/platform/win32/full_screen_placement.h"

#include <QWindow>

namespace zelto {

namespace {

HWND handleOf(QWindow *window)
{
    // winId() gives the native handle as an integer, which is cast back to HWND.
    return reinterpret_cast<HWND>(window->winId());
}

} // namespace

struct FullScreenSwitch::Saved {
    win32::FullScreenPlacement placement;
};

FullScreenSwitch::FullScreenSwitch(QWindow *window) : m_window(window), m_saved(std::make_unique<Saved>()) {}

FullScreenSwitch::~FullScreenSwitch() = default;

void FullScreenSwitch::Enter()
{
    m_saved->placement.Enter(handleOf(m_window));
}

void FullScreenSwitch::Leave()
{
    m_saved->placement.Leave(handleOf(m_window));
}

void FullScreenSwitch::Refit()
{
    win32::FullScreenPlacement::FitToMonitor(handleOf(m_window));
}

} // namespace zelto
