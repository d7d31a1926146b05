#include "plugins/media_libraries_plugin.h"

#include "engine/plugin_registrar.h"

#include <clocale>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace zelto {

void prepareMediaLibraries()
{
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

void registerMediaLibrariesPlugin(PluginRegistrar &registrar)
{
    std::setlocale(LC_NUMERIC, "C");
    registrar.noteRegistered(QStringLiteral("media_libraries"));
}

} // namespace zelto
