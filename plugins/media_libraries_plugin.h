#pragma once

namespace zelto {

class PluginRegistrar;

// Makes the process ready for libmpv: numbers in the C locale (libmpv refuses to start under
// any other) and a library whose interface matches the one we were built against.
void registerMediaLibrariesPlugin(PluginRegistrar &registrar);

} // namespace zelto
