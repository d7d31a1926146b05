#pragma once

#include <QList>
#include <QObject>
#include <functional>

#include <qcorotask.h>

namespace zelto {

// Application lifecycle as the app logic sees it. On a desktop "paused" is the window
// minimised or the application hidden or suspended; "resumed" is its return.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    using ExitHook = std::function<QCoro::Task<void>()>;

    explicit AppLifecycle(QObject *parent = nullptr);

    void addExitHook(ExitHook hook);
    // Runs every exit hook side by side and returns when all ended or boundMs passed.
    QCoro::Task<void> runExitHooks(int boundMs);
    // Asks to end the program (the updater, leaving the app from the shell).
    void requestExit() { emit exitRequested(); }

signals:
    void resumed();
    void paused();
    void hidden();
    // An exit was asked for: the window was closed or requestExit() was called. The host answers
    // by running the exit hooks (bounded) and then ending its message loop.
    void exitRequested();

private:
    QList<ExitHook> m_exitHooks;
};

} // namespace zelto
