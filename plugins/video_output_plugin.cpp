/*
 * Fixes OpenGL as the scene graph's API and registers the platform's wake lock.
 */
#include "plugins/video_output_plugin.h"

#include "engine/plugin_registrar.h"

#ifdef Q_OS_WIN
#include "plugins/display_wake_lock.h"
#else
#include "plugins/screen_saver_wake_lock.h"
#endif

#include <QQuickWindow>

namespace zelto {

void prepareVideoOutput()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void registerVideoOutputPlugin(PluginRegistrar &registrar)
{
#ifdef Q_OS_WIN
    // On Windows the wake lock is the thread's display execution state.
    registrar.setWakeLock(std::make_shared<DisplayWakeLock>());
#else
    // Elsewhere the lock uses the idle service on the default session-bus connection.
    registrar.setWakeLock(std::make_shared<ScreenSaverWakeLock>());
#endif
    registrar.noteRegistered(QStringLiteral("video_output"));
}

} // namespace zelto
