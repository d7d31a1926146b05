/*
 * Tests HostWindow in this process against the fixture app in data/ beside the test program.
 * Creating the window starts that app; fixtureHost then fetches from the same library the AppHost
 * pointer its entry was given. Through that host and a method channel on zeltotv/window, the tests
 * check the registered plug-ins, full screen, refitting on a screen change and the order of
 * shutdown. The start failures build their own windows from other folders.
 */
#include "common/event_bound.h"
#include "common/event_queue.h"
#include "common/task_wait.h"
#include "common/wait_for.h"
#include "engine/app_host.h"
#include "engine/app_lifecycle.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"
#include "host/core/host_window.h"

#include <QLibrary>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using zelto::HostWindow;
using zelto::MethodChannel;
using zelto::MethodResult;
using zelto::Project;
using zelto::testing::awaitTask;
using zelto::testing::drainEventQueue;
using zelto::testing::RunningTask;
using zelto::testing::waitFor;

namespace {

// The fixture app sits in data/ beside this test program, where Project("data") looks.
const AppHost *fixtureHost()
{
    using HostGetter = const AppHost *(*)();
    // QLibrary::resolve loads the library if it is not loaded and looks up the symbol; the getter
    // hands back the host the entry stored, and a missing symbol gives null.
    const QString library = Project(QStringLiteral("data")).appLibraryPath();
    auto getter = reinterpret_cast<HostGetter>(QLibrary::resolve(library, "zelto_fixture_host"));
    return getter ? getter() : nullptr;
}

Project projectIn(const QString &folder)
{
    Project project(folder);
    // Every project gets the single argument a, which the plug-in test expects back in
    // host->arguments.
    project.setArguments({QStringLiteral("a")});
    return project;
}

class HostWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.Create(QStringLiteral("Zelto TV"), {100, 80}, {800, 500}));
        host = fixtureHost();
        ASSERT_NE(host, nullptr);
        // The host given to the entry has to point at this window, showing the fixture was started
        // by this HostWindow.
        ASSERT_EQ(host->window, window.Handle());
        ASSERT_TRUE(waitFor([&] { return window.Handle()->isVisible(); }, zelto::testing::eventBoundMs));
        // The channel calls the window's methods the way the app does.
        channel = std::make_unique<MethodChannel>(host->messenger, QStringLiteral("zeltotv/window"));
    }

    MethodResult setFullScreen(const QVariant &argument)
    {
        return awaitTask(channel->invokeMethod(QStringLiteral("setFullScreen"), argument));
    }

    HostWindow window{projectIn(QStringLiteral("data"))};
    const AppHost *host = nullptr;
    std::unique_ptr<MethodChannel> channel;
};

} // namespace

TEST(HostWindowStart, FailsWhenTheAppLogicCannotBeMadeAndShowsNothing)
{
    const struct {
        const char *name;
        QString folder;
        bool entryFails;
    } cases[] = {
        {"no app library", QStringLiteral("no-such-folder"), false},
        {"library without the entry", QStringLiteral("no_entry"), false},
        {"entry that fails", QStringLiteral("data"), true},
    };
    for (const auto &c : cases) {
        // The fail switch is an environment variable read by the fixture's entry; it is set only
        // for its case and unset after every round.
        if (c.entryFails)
            qputenv("ZELTO_FIXTURE_FAIL", "1");
        HostWindow window(projectIn(c.folder));
        EXPECT_FALSE(window.Create(QStringLiteral("Zelto TV"), {0, 0}, {800, 500})) << c.name;
        drainEventQueue(); // a root view already on its way would show the window
        // Either no window was made or it stays hidden.
        EXPECT_TRUE(!window.Handle() || !window.Handle()->isVisible()) << c.name;
        qunsetenv("ZELTO_FIXTURE_FAIL");
    }
}

TEST_F(HostWindowTest, AppearsWithTheRootViewFillingItOnTheDarkBackground)
{
    // The dark background colour and the position and size given to Create.
    EXPECT_EQ(window.Handle()->color(), QColor(0x0A, 0x0B, 0x0D));
    EXPECT_EQ(window.Handle()->geometry(), QRect(100, 80, 800, 500));
    auto *root = window.Handle()->findChild<QQuickItem *>(QStringLiteral("fixtureRoot"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), QSizeF(800, 500));
    // The root view holds the keyboard focus and follows later resizes of the window.
    EXPECT_TRUE(root->hasActiveFocus());
    window.Handle()->resize(640, 360);
    EXPECT_TRUE(waitFor([&] { return root->size() == QSizeF(640, 360); }, zelto::testing::eventBoundMs));
    EXPECT_EQ(window.ClientArea(), QRect(0, 0, 640, 360));
}

TEST_F(HostWindowTest, PlugInsAreRegisteredBeforeTheAppStartsInTheirOrder)
{
    EXPECT_EQ(host->registrar->registrationOrder(),
              (QStringList{"secure_storage", "media_libraries", "url_launcher", "video_output"}));
    EXPECT_NE(host->registrar->secureStorage(), nullptr);
    EXPECT_NE(host->registrar->urlLauncher(), nullptr);
    EXPECT_EQ(host->arguments, QStringList{"a"});
}

TEST_F(HostWindowTest, SetFullScreenChangesOnlyWhenAskedForAnotherState)
{
    const QRect windowed = window.Handle()->geometry();
    // The platform may report one change more than once; count the states the window went through.
    QList<Qt::WindowState> states;
    QObject::connect(window.Handle(), &QWindow::windowStateChanged, [&](Qt::WindowState state) {
        if (states.isEmpty() || states.last() != state)
            states.append(state);
    });

    // Each step gives the argument, the expected reply, which is also the expected full screen
    // state, and the count of state changes so far.
    const struct {
        QVariant argument;
        bool answer;
        int changesSoFar;
    } steps[] = {
        {true, true, 1},
        {true, true, 1},                   // already full screen: nothing changes
        {QStringLiteral("yes"), false, 2}, // not a boolean: counts as false
        {false, false, 2},
        {QVariant(), false, 2},
    };
    for (const auto &step : steps) {
        const MethodResult answer = setFullScreen(step.argument);
        ASSERT_TRUE(answer.isSuccess());
        EXPECT_EQ(answer.value, QVariant(step.answer)) << step.argument.toString().toStdString();
        EXPECT_EQ(states.size(), step.changesSoFar) << step.argument.toString().toStdString();
        EXPECT_EQ(window.Handle()->windowStates().testFlag(Qt::WindowFullScreen), step.answer);
    }
    // Leaving full screen brings back the windowed geometry taken before the first step.
    EXPECT_EQ(window.Handle()->geometry(), windowed);
}

TEST_F(HostWindowTest, OtherMethodsAreNotImplemented)
{
    // Names must match exactly: another case or an empty name is not implemented.
    for (const char *method : {"setFullscreen", "isTv", ""})
        EXPECT_EQ(awaitTask(channel->invokeMethod(QString::fromLatin1(method), true)).kind,
                  MethodResult::Kind::notImplemented)
            << method;
}

TEST_F(HostWindowTest, AMonitorChangeInFullScreenRefitsToTheMonitor)
{
    QWindow *handle = window.Handle();
    // The signal is emitted by hand, as for a move to another monitor.
    emit handle->screenChanged(handle->screen());
    EXPECT_EQ(handle->geometry(), QRect(100, 80, 800, 500)) << "a windowed window keeps the system's placement";

    ASSERT_EQ(setFullScreen(true).value, QVariant(true));
    // A geometry set while in full screen is replaced by the screen's geometry on the next screen
    // change.
    handle->setGeometry(200, 200, 900, 600); // the system's suggestion for a windowed window
    emit handle->screenChanged(handle->screen());
    EXPECT_EQ(handle->geometry(), handle->screen()->geometry());
}

TEST_F(HostWindowTest, ClosingRunsTheExitHooksThenReleasesTheChannelBeforeTheEngine)
{
    QStringList order;
    zelto::Messenger *messenger = host->messenger;
    // A second channel on the same name, used once the engine is gone to see whether the handler
    // is still there.
    const MethodChannel lateChannel(messenger, QStringLiteral("zeltotv/window"));
    std::unique_ptr<RunningTask<MethodResult>> lateCall;
    host->lifecycle->addExitHook([&]() -> QCoro::Task<void> {
        order.append(window.Handle() && window.Handle()->isVisible() ? QStringLiteral("exit hook, window open")
                                                                     : QStringLiteral("exit hook"));
        co_return;
    });
    // When the QML engine is destroyed the handler must be gone already, and a call made at that
    // moment answers not implemented.
    QObject::connect(host->qmlEngine, &QObject::destroyed, [&] {
        order.append(messenger->hasHandler(QStringLiteral("zeltotv/window")) ? QStringLiteral("engine gone, handler")
                                                                             : QStringLiteral("engine gone"));
        lateCall = std::make_unique<RunningTask<MethodResult>>(
            lateChannel.invokeMethod(QStringLiteral("setFullScreen"), true));
    });

    window.Handle()->close();
    ASSERT_TRUE(waitFor([&] { return window.Handle() == nullptr; }, zelto::testing::eventBoundMs));
    // The exit hook runs while the window is still visible; only after it is the engine destroyed.
    EXPECT_EQ(order, (QStringList{"exit hook, window open", "engine gone"}));
    ASSERT_NE(lateCall, nullptr);
    EXPECT_EQ(lateCall->result().kind, MethodResult::Kind::notImplemented);
}

TEST_F(HostWindowTest, TheAppAskingToExitClosesTheWindowAfterItsHooks)
{
    bool hookRan = false;
    host->lifecycle->addExitHook([&]() -> QCoro::Task<void> {
        hookRan = true;
        co_return;
    });
    // An exit requested by the app runs the hooks and then destroys the window, seen as Handle()
    // becoming null.
    host->lifecycle->requestExit();
    ASSERT_TRUE(waitFor([&] { return window.Handle() == nullptr; }, zelto::testing::eventBoundMs));
    EXPECT_TRUE(hookRan);
}
