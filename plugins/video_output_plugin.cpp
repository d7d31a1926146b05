#include "plugins/video_output_plugin.h"

#include "engine/plugin_registrar.h"

#include <QQuickWindow>

namespace zelto {

void prepareVideoOutput()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

void registerVideoOutputPlugin(PluginRegistrar &registrar)
{
    registrar.noteRegistered(QStringLiteral("video_output"));
}

} // namespace zelto
