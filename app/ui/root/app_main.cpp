/*
 * Starts the app in a fixed order: process-wide hooks first, then television mode, then the
 * application state, the updater and the root view, and finally the state's own start. The state
 * is put in AppScope before the root view is made, so QML finds it from its first binding.
 * Television mode is set twice: first from the platform alone, so anything that reads it while the
 * settings load sees that answer, then again with the device kind from the settings.
 */
#include "ui/root/app_main.h"

#include "engine/app_host.h"
#include "engine/app_lifecycle.h"
#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"
#include "playback/desktop_window.h"
#include "playback/video/screen_awake.h"
#include "settings/secure_store.h"
#include "settings/settings.h"
#include "settings/translator.h"
#include "state/app_state.h"
#include "support/log_redaction.h"
#include "ui/net_image/net_image_factory.h"
#include "ui/root/app_scope.h"
#include "ui/tv/tv.h"
#include "ui/tv/tv_focus_check.h"
#include "ui/ui_module.h"
#include "ui/updater/updater.h"
#include "ui/widgets/web_pages.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace zelto {
namespace {

const QUrl rootViewUrl(QStringLiteral("qrc:/qt/qml/ZeltoTV/ui/root/ZeltoApp.qml"));
// The page colour, also behind the root view while it is made.
const QColor pageColour(0xFF0A0B0D);

// The log's redaction, what the QML module needs, the controls' style, the image cache, the wake
// lock of the video view, the translations and the platform's channels, before anything is loaded.
void prepareProcess(const AppHost &host)
{
    installRedactingMessageHandler();
    registerUiModule();
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    ScreenAwake::setLock(host.registrar->wakeLock());
    NetImageFactory::install(host.qmlEngine, NetImageFactory::defaultCacheDir());
    host.qmlEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    I18nTranslator::install(host.qmlEngine);
    DesktopWindow::setMessenger(host.messenger);
    setSecureStore(host.registrar->secureStorage());
}

QCoro::Task<void> decideTvMode(Messenger *messenger)
{
    const bool platformSaysTv = co_await askIsTv(messenger);
    setTvMode(platformSaysTv);
    co_await Settings::load();
    setTvMode(tvDecision(platformSaysTv, Settings::deviceKind()));
    // The final flag is written back to the settings.
    Settings::setTvFlag(tvMode());
}

bool showRootView(const AppHost &host)
{
    QQmlComponent component(host.qmlEngine, rootViewUrl);
    // beginCreate rather than create: the root gets its parent item before completeCreate runs its
    // bindings and completion handlers, so they already see the window's content item.
    auto *root = qobject_cast<QQuickItem *>(component.beginCreate(host.qmlEngine->rootContext()));
    if (!root) {
        qWarning().noquote() << "the root view could not be made:" << component.errorString();
        return false;
    }
    root->setParentItem(host.window->contentItem());
    // The window becomes the root's parent, so the root outlives the local component object.
    root->setParent(host.window);
    component.completeCreate();
    TvFocusCheck::logWhenAsked(host.window);
    // The hook is optional; an empty function is skipped.
    if (host.rootViewAttached)
        host.rootViewAttached();
    return true;
}

} // namespace

bool tvDecision(bool platformSaysTv, const QString &deviceKind)
{
    if (deviceKind == QLatin1String("tv"))
        return true;
    if (deviceKind == QLatin1String("phone"))
        return false;
    return platformSaysTv;
}

QCoro::Task<bool> askIsTv(Messenger *messenger)
{
    const MethodChannel channel(messenger, deviceChannel);
    const QString method = QStringLiteral("isTv");
    const MethodResult answer = co_await channel.invokeMethod(method);
    // An error answer gives false whatever its value holds.
    co_return answer.isSuccess() && answer.value.toBool();
}

QCoro::Task<void> main(const AppHost *host)
{
    prepareProcess(*host);
    co_await decideTvMode(host->messenger);
    host->window->setColor(pageColour);
    // A clean exit must not count as a crash of hardware decoding.
    host->lifecycle->addExitHook([] { return Settings::hwOk(); });

    AppStatePlatform platform;
    // The site is read from platform here, before platform is moved into the state on the next
    // line.
    WebPages::install(host->registrar->urlLauncher(), platform.service.site());
    auto *state = new AppState(std::move(platform), host->qmlEngine);
    state->followLifecycle(host->lifecycle);
    AppScope::install(state);
    auto *updater = new Updater({host->registrar->programLauncher(), host->lifecycle}, host->qmlEngine);
    updater->follow(state);
    Updater::setCurrent(updater);
    // On failure the process exits with code 1 and the state's init is never started.
    if (!showRootView(*host)) {
        QCoreApplication::exit(1);
        co_return;
    }
    // Runs last, so the root view is in place before the state's first change.
    co_await state->init();
}

} // namespace zelto
