#pragma once

#include "engine/app_host.h"
#include "engine/project.h"

#include <QLibrary>
#include <QPointer>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace zelto {

class AppLifecycle;
class Messenger;
class PluginRegistrar;

// The view engine: the QML engine, the messenger, the plug-in registrar
// and the lifecycle, and the app logic loaded from the project's app library. It is not ready
// when the library or its entry cannot be found.
class ViewController
{
public:
    ViewController(QQuickWindow *window, const Project &project);
    ~ViewController();
    ViewController(const ViewController &) = delete;
    ViewController &operator=(const ViewController &) = delete;

    bool isReady() const { return m_entry != nullptr; }
    // Why the controller is not ready, for the log.
    const QString &failure() const { return m_failure; }

    QQmlEngine *engine() const { return m_engine.get(); }
    Messenger *messenger() const { return m_messenger.get(); }
    PluginRegistrar *registrar() const { return m_registrar.get(); }
    AppLifecycle *lifecycle() const { return m_lifecycle.get(); }

    // Calls the app's entry once the plug-ins are registered; rootViewAttached runs when the app
    // has put its root view into the window. False when not ready or the entry fails.
    bool run(std::function<void()> rootViewAttached);
    void reloadSystemFonts();

private:
    void loadEntry(const QString &libraryPath);

    QPointer<QQuickWindow> m_window;
    QStringList m_arguments;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    std::unique_ptr<Messenger> m_messenger;
    std::unique_ptr<PluginRegistrar> m_registrar;
    std::unique_ptr<QQmlEngine> m_engine;
    QLibrary m_library; // never unloaded: the app's code may still run from queued work
    ZeltoAppMain m_entry = nullptr;
    AppHost m_host; // the app may keep the pointer it was given
    QString m_failure;
};

} // namespace zelto
