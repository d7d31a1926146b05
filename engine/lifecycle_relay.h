#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace zelto {

class AppLifecycle;

// Turns the desktop's window and application states into the app's lifecycle: "paused" while
// the window is minimised or the application is hidden or suspended, "resumed" on its return.
// Focus moving to another window is neither.
class LifecycleRelay : public QObject
{
    Q_OBJECT
public:
    LifecycleRelay(QWindow *window, AppLifecycle *lifecycle);

private:
    void onApplicationState(Qt::ApplicationState state);
    void update();
    bool shouldBePaused() const;

    QPointer<QWindow> m_window;
    AppLifecycle *m_lifecycle;
    Qt::ApplicationState m_applicationState;
    bool m_paused = false;
};

} // namespace zelto
