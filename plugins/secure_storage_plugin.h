#pragma once

namespace zelto {

class PluginRegistrar;

// Puts the platform's secure storage into the registrar: the Secret Service on Linux, a
// DPAPI-protected file per key on Windows.
void registerSecureStoragePlugin(PluginRegistrar &registrar);

} // namespace zelto
