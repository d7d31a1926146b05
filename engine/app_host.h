#pragma once

#include <QStringList>
#include <functional>

class QQmlEngine;
class QQuickWindow;

namespace zelto {
class AppLifecycle;
class Messenger;
class PluginRegistrar;
} // namespace zelto

// What the host hands to the app logic's entry zelto_app_main.
struct AppHost {
    QQmlEngine *qmlEngine = nullptr;       // owned by the host's view controller
    QQuickWindow *window = nullptr;        // the one top-level window, hidden until the root view is attached
    zelto::Messenger *messenger = nullptr; // window and device channels
    zelto::PluginRegistrar *registrar = nullptr;
    zelto::AppLifecycle *lifecycle = nullptr;
    QStringList arguments;
    std::function<void()> rootViewAttached; // the host shows its window when this runs
};

using ZeltoAppMain = int (*)(const AppHost *);
