/*
 * Implements full screen with Qt's window states: Enter saves the current states and geometry,
 * Leave puts them back, and Refit matches the window to its current screen.
 */
#include "host/platform/full_screen_switch.h"

#include <QScreen>
#include <QWindow>

namespace zelto {

struct FullScreenSwitch::Saved {
    Qt::WindowStates states;
    QRect geometry;
};

FullScreenSwitch::FullScreenSwitch(QWindow *window) : m_window(window), m_saved(std::make_unique<Saved>()) {}

FullScreenSwitch::~FullScreenSwitch() = default;

void FullScreenSwitch::Enter()
{
    m_saved->states = m_window->windowStates();
    m_saved->geometry = m_window->geometry();
    m_window->setWindowStates(Qt::WindowFullScreen);
}

void FullScreenSwitch::Leave()
{
    m_window->setWindowStates(m_saved->states);
    // A maximized or full-screen state sets its own geometry, so the saved rectangle is restored
    // only for a normal window, such as one left at 1024 × 554.
    if (!(m_saved->states & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        m_window->setGeometry(m_saved->geometry);
}

void FullScreenSwitch::Refit()
{
    const QRect monitor = m_window->screen()->geometry();
    // Geometry is set only when it differs, which avoids a needless resize.
    if (m_window->geometry() != monitor)
        m_window->setGeometry(monitor);
}

} // namespace zelto
