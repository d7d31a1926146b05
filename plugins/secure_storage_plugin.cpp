/*
 * Picks the platform's SecureStorage at compile time and hands one shared instance to the
 * registrar.
 */
#include "plugins/secure_storage_plugin.h"

#include "engine/plugin_registrar.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "plugins/dpapi_file_storage.h"

#include <QStandardPaths>
#else
#include "plugins/keychain_storage.h"
#endif

namespace zelto {

namespace {

std::shared_ptr<SecureStorage> platformStorage()
{
#ifdef Q_OS_WIN
    // The Credential Manager refuses values over 2,560 bytes, too small for the local lines.
    return std::make_shared<DpapiFileStorage>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                              QStringLiteral("/secure_storage"));
#else
    // The service is the application name as it stands when this runs, and every entry is grouped
    // under it.
    return std::make_shared<KeychainStorage>(QCoreApplication::applicationName());
#endif
}

} // namespace

void registerSecureStoragePlugin(PluginRegistrar &registrar)
{
    registrar.setSecureStorage(platformStorage());
    // The same plug-in name is recorded on both platforms, after the storage is in place.
    registrar.noteRegistered(QStringLiteral("secure_storage"));
}

} // namespace zelto
