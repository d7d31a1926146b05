#pragma once

namespace zelto {

class PluginRegistrar;

// What the plug-ins need before the application object and its threads exist.
void preparePlugins();

// Registers the host's plug-ins in their order: secure storage, media libraries, URL launcher,
// video output.
void registerPlugins(PluginRegistrar &registrar);

} // namespace zelto
