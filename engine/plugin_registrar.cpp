/*
 * Stores the services the plug-ins register as shared pointers, plus the QML type registration
 * callbacks, and hands them out on request; each setter replaces any earlier service of its kind.
 */
#include "engine/plugin_registrar.h"

namespace zelto {

PluginRegistrar::~PluginRegistrar()
{
    // Each reset drops only the registrar's own reference, so a service still held elsewhere lives
    // on; the wake lock goes first and secure storage last.
    m_wakeLock.reset();
    m_videoOutputs.clear();
    m_programLauncher.reset();
    m_urlLauncher.reset();
    m_secureStorage.reset();
}

void PluginRegistrar::setSecureStorage(std::shared_ptr<SecureStorage> storage)
{
    m_secureStorage = std::move(storage);
}

void PluginRegistrar::setUrlLauncher(std::shared_ptr<UrlLauncher> launcher)
{
    m_urlLauncher = std::move(launcher);
}

void PluginRegistrar::setProgramLauncher(std::shared_ptr<ProgramLauncher> launcher)
{
    m_programLauncher = std::move(launcher);
}

void PluginRegistrar::addVideoOutput(QmlTypeRegistration registration)
{
    m_videoOutputs.append(std::move(registration));
}

void PluginRegistrar::setWakeLock(std::shared_ptr<WakeLock> lock)
{
    m_wakeLock = std::move(lock);
}

void PluginRegistrar::noteRegistered(const QString &plugin)
{
    // Names are kept in call order, duplicates included, for registrationOrder().
    m_order.append(plugin);
}

void PluginRegistrar::registerQmlTypes(QQmlEngine *engine) const
{
    // Callbacks run in the order they were added, each given the same engine.
    for (const auto &registration : m_videoOutputs)
        registration(engine);
}

} // namespace zelto
