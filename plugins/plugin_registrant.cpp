#include "plugins/plugin_registrant.h"

#include "plugins/media_libraries_plugin.h"
#include "plugins/secure_storage_plugin.h"
#include "plugins/url_launcher_plugin.h"
#include "plugins/video_output_plugin.h"

namespace zelto {

void preparePlugins()
{
    prepareVideoOutput();
    prepareMediaLibraries();
}

void registerPlugins(PluginRegistrar &registrar)
{
    registerSecureStoragePlugin(registrar);
    registerMediaLibrariesPlugin(registrar);
    registerUrlLauncherPlugin(registrar);
    registerVideoOutputPlugin(registrar);
}

} // namespace zelto
