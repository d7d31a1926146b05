/*
 * Owns the objects the app logic runs on and loads the app library at construction; run() then
 * registers the plug-ins' QML types, fills the AppHost and calls the library's entry with it. A
 * loading or entry failure leaves its reason in m_failure, and a controller whose entry never
 * resolved refuses to run.
 */
#include "engine/view_controller.h"

#include "engine/app_lifecycle.h"
#include "engine/lifecycle_relay.h"
#include "engine/messenger.h"
#include "engine/plugin_registrar.h"

#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QtGui/private/qfontdatabase_p.h>

namespace zelto {

namespace {

const char *const entryName = "zelto_app_main";

} // namespace

ViewController::ViewController(QQuickWindow *window, const Project &project)
    : m_window(window), m_arguments(project.arguments()), m_lifecycle(std::make_unique<AppLifecycle>()),
      m_messenger(std::make_unique<Messenger>()), m_registrar(std::make_unique<PluginRegistrar>()),
      m_engine(std::make_unique<QQmlEngine>())
{
    // The relay is parented to the lifecycle object, so it is deleted along with it.
    new LifecycleRelay(window, m_lifecycle.get());
    loadEntry(project.appLibraryPath());
}

ViewController::~ViewController()
{
    // The app's views and objects go before the engine they live in, and the plug-ins after them.
    if (m_window)
        qDeleteAll(m_window->contentItem()->childItems());
    // The messenger and lifecycle are destroyed after this body, by member order, so they outlive
    // the engine.
    m_engine.reset();
    m_registrar.reset();
}

void ViewController::loadEntry(const QString &libraryPath)
{
    // Only the file itself: QLibrary would also try other names beside it.
    if (!QFileInfo(libraryPath).isFile()) {
        m_failure = QStringLiteral("there is no app library at %1").arg(libraryPath);
        return;
    }
    m_library.setFileName(libraryPath);
    if (!m_library.load()) {
        m_failure = m_library.errorString();
        return;
    }
    // resolve gives null when the symbol is absent; m_entry then stays null, which keeps isReady()
    // false.
    m_entry = reinterpret_cast<ZeltoAppMain>(m_library.resolve(entryName));
    if (!m_entry)
        m_failure = QStringLiteral("%1 has no entry %2").arg(libraryPath, QLatin1String(entryName));
}

bool ViewController::run(std::function<void()> rootViewAttached)
{
    if (!isReady() || !m_window)
        return false;
    // Registered before the entry runs, so QML the app loads from its entry can already use these
    // types.
    m_registrar->registerQmlTypes(m_engine.get());
    m_host = AppHost{m_engine.get(),    m_window,    m_messenger.get(),          m_registrar.get(),
                     m_lifecycle.get(), m_arguments, std::move(rootViewAttached)};
    const int status = m_entry(&m_host);
    // For example, a status of 3 leaves "the app's entry failed with 3".
    if (status != 0)
        m_failure = QStringLiteral("the app's entry failed with %1").arg(status);
    return status == 0;
}

void ViewController::reloadSystemFonts()
{
    // Marks Qt's font database invalid so it is built again from the system's fonts on next use.
    QFontDatabasePrivate::instance()->invalidate();
}

} // namespace zelto
