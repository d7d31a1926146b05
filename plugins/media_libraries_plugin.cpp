#include "plugins/media_libraries_plugin.h"

#include "engine/plugin_registrar.h"

#include <clocale>
#include <mpv/client.h>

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
    const auto major = [](unsigned long version) { return version >> 16; };
    registrar.setMediaLibrariesReady(major(mpv_client_api_version()) == major(MPV_CLIENT_API_VERSION));
    registrar.noteRegistered(QStringLiteral("media_libraries"));
}

} // namespace zelto
