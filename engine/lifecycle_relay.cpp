/*
 * Derives one paused/resumed state from two sources, the application state kept from
 * applicationStateChanged and the window's minimised flag read on demand, and re-evaluates it
 * whenever either changes. Transitions are emitted on the AppLifecycle object, which also owns
 * this relay as its parent.
 */
#include "engine/lifecycle_relay.h"

#include "engine/app_lifecycle.h"

#include <QGuiApplication>
#include <QWindow>

namespace zelto {

LifecycleRelay::LifecycleRelay(QWindow *window, AppLifecycle *lifecycle)
    : QObject(lifecycle), m_window(window), m_lifecycle(lifecycle),
      m_applicationState(QGuiApplication::applicationState())
{
    connect(window, &QWindow::windowStateChanged, this, &LifecycleRelay::update);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &LifecycleRelay::onApplicationState);
}

void LifecycleRelay::onApplicationState(Qt::ApplicationState state)
{
    m_applicationState = state;
    update();
}

bool LifecycleRelay::shouldBePaused() const
{
    if (m_applicationState == Qt::ApplicationHidden || m_applicationState == Qt::ApplicationSuspended)
        return true;
    // A destroyed window reads as not minimised, so only the application state can then pause.
    return m_window && m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void LifecycleRelay::update()
{
    const bool paused = shouldBePaused();
    // m_paused starts false and nothing is checked at construction, so a window already minimised
    // then raises no signal until some state changes; repeated notifications with the same outcome
    // stop here.
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (paused) {
        // hidden always precedes paused; the way back raises resumed alone.
        emit m_lifecycle->hidden();
        emit m_lifecycle->paused();
    } else {
        emit m_lifecycle->resumed();
    }
}

} // namespace zelto
