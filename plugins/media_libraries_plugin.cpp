#include "plugins/media_libraries_plugin.h"

#include "engine/plugin_registrar.h"

#include <clocale>

namespace zelto {

void registerMediaLibrariesPlugin(PluginRegistrar &registrar)
{
    std::setlocale(LC_NUMERIC, "C");
    registrar.noteRegistered(QStringLiteral("media_libraries"));
}

} // namespace zelto
