/*
 * Tests the app's entry. It checks how the television flag comes from the "device_kind" setting
 * and from the platform's "isTv" answer on the device channel. It also checks what zelto::main
 * does with an AppHost: it attaches and shows the window once, scales the TV canvas, lands on
 * sign-in, and gives pictures a disk cache. A "pl_hw_probe" key written while hardware decoding is
 * watched must be removed on a clean exit. The AppEntry fixture builds the host over in-memory
 * preferences and a memory secure storage. Its destructor clears the shared stores, scope,
 * messenger and TV mode so that each test starts over.
 */
#include "common/task_wait.h"
#include "engine/app_host.h"
#include "engine/app_lifecycle.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"
#include "playback/desktop_window.h"
#include "screen_harness.h"
#include "settings/memory_preference_store.h"
#include "settings/secure_store.h"
#include "settings/settings.h"
#include "ui/root/app_main.h"
#include "ui/root/app_scope.h"
#include "ui/root/root_router.h"
#include "ui/tv/tv.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <optional>

using namespace zelto;
using zelto::testing::awaitTask;

namespace {

// What the platform does with the device channel's "isTv".
enum class Platform { saysTv, saysNotTv, answersNone, fails, unanswered };

// Installs a device-channel handler on the given messenger that answers "isTv" as the Platform
// value says; any other method gets notImplemented. For Platform::unanswered no handler is
// installed at all.
void answerDeviceChannel(Messenger &messenger, Platform platform)
{
    if (platform == Platform::unanswered)
        return;
    MethodChannel(&messenger, deviceChannel).setMethodCallHandler([platform](const MethodCall &call) {
        if (call.method != QLatin1String("isTv"))
            return MethodResult::notImplemented();
        switch (platform) {
        case Platform::saysTv:
            return MethodResult::success(true);
        case Platform::saysNotTv:
            return MethodResult::success(false);
        case Platform::answersNone:
            return MethodResult::success();
        // Reached only for Platform::fails, because unanswered returned before any handler was
        // set.
        default:
            return MethodResult::error(QStringLiteral("broken"));
        }
    });
}

// "auto" follows the platform, "phone" forces false even when the platform says TV, and "tv"
// forces true. The "watch" row expects true only together with a platform that already says TV.
TEST(TelevisionFlag, TheDeviceKindSettingOverridesThePlatform)
{
    const struct {
        bool platformSaysTv;
        const char *deviceKind;
        bool tv;
    } cases[] = {
        {false, "auto", false}, {true, "auto", true}, {true, "phone", false},
        {false, "tv", true},    {true, "tv", true},   {true, "watch", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tvDecision(c.platformSaysTv, QString::fromLatin1(c.deviceKind)), c.tv) << c.deviceKind;
}

// Only a success carrying true yields a TV. An empty success, an error or a channel with no
// handler all give false, and in each case the task must still finish for awaitTask to return.
TEST(TelevisionFlag, OnlyATrueAnswerOfThePlatformCounts)
{
    const struct {
        Platform platform;
        bool tv;
    } cases[] = {
        {Platform::saysTv, true}, {Platform::saysNotTv, false},  {Platform::answersNone, false},
        {Platform::fails, false}, {Platform::unanswered, false},
    };
    for (const auto &c : cases) {
        // A new Messenger per case, so a handler from an earlier case can never answer.
        Messenger messenger;
        answerDeviceChannel(messenger, c.platform);
        EXPECT_EQ(awaitTask(askIsTv(&messenger)), c.tv) << int(c.platform);
    }
}

// The host's side of the entry: engine, window, channels, plug-ins and lifecycle, with the
// settings in memory and the secure store of the registrar.
class AppEntry : public ::testing::Test
{
protected:
    // The shared preference store is set before anything reads settings, and the registrar gets a
    // memory secure storage so nothing touches a real keychain.
    AppEntry()
    {
        PreferenceStore::setShared(prefs);
        registrar.setSecureStorage(std::make_shared<MemorySecureStorage>());
        window.resize(1920, 1080);
        // The last AppHost member is the attach step. Counting its calls lets tests check that
        // main attaches the window exactly once per run; it also shows the window.
        host = AppHost{&engine, &window, &messenger, &registrar, &lifecycle, {}, [this] {
                           ++attached;
                           window.show();
                       }};
    }
    // Deletes the items main put in the window, then clears the scope, messenger, secure store,
    // loaded settings and shared preferences and turns TV mode off.
    ~AppEntry() override
    {
        qDeleteAll(window.contentItem()->childItems());
        AppScope::install(nullptr);
        DesktopWindow::setMessenger(nullptr);
        setSecureStore(nullptr);
        Settings::unload();
        PreferenceStore::setShared(nullptr);
        setTvMode(false);
    }

    QObject *find(const char *objectName) const
    {
        return zelto::testing::findByName(window.contentItem(), QString::fromLatin1(objectName));
    }

    // Declared first, so it exists before the constructor body hands it to
    // PreferenceStore::setShared.
    std::shared_ptr<MemoryPreferenceStore> prefs = std::make_shared<MemoryPreferenceStore>();
    QQmlEngine engine;
    QQuickWindow window;
    Messenger messenger;
    PluginRegistrar registrar;
    AppLifecycle lifecycle;
    AppHost host;
    int attached = 0;
};

// The fixture is reused for each case. Settings are unloaded so that main reads device_kind again,
// the messenger is new, and the attach count is reset.
TEST_F(AppEntry, DecidesTheTelevisionFlagLoadsTheSettingsAndShowsTheRootView)
{
    const struct {
        Platform platform;
        std::optional<QString> deviceKind;
        bool tv;
    } cases[] = {
        {Platform::saysTv, std::nullopt, true},
        {Platform::saysTv, QStringLiteral("phone"), false},
        {Platform::unanswered, QStringLiteral("tv"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.deviceKind.value_or(QStringLiteral("auto")).toStdString());
        Settings::unload();
        if (c.deviceKind)
            awaitTask(prefs->setString(QStringLiteral("device_kind"), *c.deviceKind));
        Messenger channels;
        answerDeviceChannel(channels, c.platform);
        host.messenger = &channels;
        attached = 0;

        awaitTask(zelto::main(&host));
        EXPECT_EQ(tvMode(), c.tv);
        EXPECT_EQ(Settings::tvFlag(), c.tv);
        EXPECT_EQ(attached, 1);
        ASSERT_TRUE(find("zeltoApp"));
        // On a TV the canvas is drawn at scale 1.5, otherwise at 1.0.
        EXPECT_DOUBLE_EQ(qobject_cast<QQuickItem *>(find("tvCanvas"))->scale(), c.tv ? 1.5 : 1.0);
        EXPECT_EQ(find("rootRouter")->property("route").value<RootRouter::Route>(), RootRouter::Route::SignIn)
            << "no session is stored and no service is configured";
        // Removes what this run of main built, so the next case's run starts from an empty window.
        qDeleteAll(window.contentItem()->childItems());
        DesktopWindow::setMessenger(nullptr);
    }
}

// main must put a network access manager factory on the engine. The manager it makes must use a
// QNetworkDiskCache whose folder is AppDataLocation followed by "/images/".
TEST_F(AppEntry, PicturesHaveOneDiskCacheInTheApplicationSupportFolder)
{
    answerDeviceChannel(messenger, Platform::unanswered);
    awaitTask(zelto::main(&host));
    QQmlNetworkAccessManagerFactory *factory = engine.networkAccessManagerFactory();
    ASSERT_NE(factory, nullptr);
    QObject parent;
    // The manager is parented to a local QObject, so it is deleted when the test ends.
    auto *cache = qobject_cast<QNetworkDiskCache *>(factory->create(&parent)->cache());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->cacheDirectory(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/images/"));
}

// Once the hardware-decoding watch has run, "pl_hw_probe" is stored. The lifecycle's exit hooks
// must remove it, so a key left behind marks only a run that did not exit through them.
TEST_F(AppEntry, ACleanExitDoesNotCountAsACrashOfHardwareDecoding)
{
    answerDeviceChannel(messenger, Platform::unanswered);
    awaitTask(zelto::main(&host));
    awaitTask(Settings::hwWatch());
    ASSERT_TRUE(prefs->containsKey(QStringLiteral("pl_hw_probe")));

    awaitTask(lifecycle.runExitHooks(3000));
    EXPECT_FALSE(prefs->containsKey(QStringLiteral("pl_hw_probe")));
}

} // namespace
