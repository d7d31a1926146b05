#pragma once

namespace zelto {

class PluginRegistrar;

// Makes the process ready for libmpv: numbers in the C locale, since libmpv refuses to start
// under any other. The library itself is loaded with the first player.
void registerMediaLibrariesPlugin(PluginRegistrar &registrar);

} // namespace zelto
