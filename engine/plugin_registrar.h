#pragma once

#include "engine/program_launcher.h"
#include "engine/secure_storage.h"
#include "engine/url_launcher.h"
#include "engine/wake_lock.h"

#include <QStringList>
#include <functional>
#include <memory>

class QQmlEngine;

namespace zelto {

// Where the host's plug-ins leave the services the app logic reaches. Tests fill it with fakes.
// The host registers secure storage, media libraries, URL launcher (with the program launcher
// the updater starts its installer with) and video output in this order; they are released in
// the reverse order.
class PluginRegistrar
{
public:
    using QmlTypeRegistration = std::function<void(QQmlEngine *)>;

    PluginRegistrar() = default;
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    void setSecureStorage(std::shared_ptr<SecureStorage> storage);
    void setUrlLauncher(std::shared_ptr<UrlLauncher> launcher);
    void setProgramLauncher(std::shared_ptr<ProgramLauncher> launcher);
    void addVideoOutput(QmlTypeRegistration registration);
    void setWakeLock(std::shared_ptr<WakeLock> lock);
    void noteRegistered(const QString &plugin);

    std::shared_ptr<SecureStorage> secureStorage() const { return m_secureStorage; }
    std::shared_ptr<UrlLauncher> urlLauncher() const { return m_urlLauncher; }
    std::shared_ptr<ProgramLauncher> programLauncher() const { return m_programLauncher; }
    std::shared_ptr<WakeLock> wakeLock() const { return m_wakeLock; }
    void registerQmlTypes(QQmlEngine *engine) const;
    const QStringList &registrationOrder() const { return m_order; }

private:
    std::shared_ptr<SecureStorage> m_secureStorage;
    std::shared_ptr<UrlLauncher> m_urlLauncher;
    std::shared_ptr<ProgramLauncher> m_programLauncher;
    QList<QmlTypeRegistration> m_videoOutputs;
    std::shared_ptr<WakeLock> m_wakeLock;
    QStringList m_order;
};

} // namespace zelto
