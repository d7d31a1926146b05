// Full screen through the window channel, and the F11/Escape hook. The hook is installed by
// the first request of the process, so the test that shows the hook missing runs first.
#include "common/event_bound.h"
#include "common/wait_for.h"
#include "playback/desktop_window.h"

#include "common/event_queue.h"
#include "common/task_wait.h"
#include "engine/messenger.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::awaitTask;
using zelto::testing::drainEventQueue;
using zelto::testing::RunningTask;
using zelto::testing::waitFor;

namespace {

// The host's side of the window channel, as a fake.
struct FakeWindowHost {
    // Handed to DesktopWindow by the constructor, so every request of the test goes through this
    // messenger.
    Messenger messenger;
    // The argument of each setFullScreen call, in the order they arrived.
    QList<bool> calls;
    // What each call answers; a test sets an error here to make the next request fail.
    MethodResult answer = MethodResult::success(true);

    FakeWindowHost()
    {
        messenger.setHandler("zeltotv/window", [this](const MethodCall &call) {
            // Any other method gets notImplemented and is not recorded.
            if (call.method != "setFullScreen")
                return MethodResult::notImplemented();
            calls.append(call.arguments.toBool());
            return answer;
        });
        // DesktopWindow holds one messenger for the process; the destructor clears it so a later
        // test never reaches a destroyed host.
        DesktopWindow::setMessenger(&messenger);
    }
    ~FakeWindowHost() { DesktopWindow::setMessenger(nullptr); }
};

// A window that records the keys that reach it.
class KeyWindow : public QWindow
{
public:
    QList<int> keys;

protected:
    // Records the keys that get past the hook; keys the hook handles are expected not to arrive.
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

void press(KeyWindow &window, Qt::Key key, bool autoRepeat = false)
{
    // Sent at once rather than queued, so an installed hook sees the key before the call returns.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(&window, &event);
}

TEST(DesktopWindowHook, KeysWorkEverywhereOnceTheFirstRequestInstalledTheHook)
{
    FakeWindowHost host;
    KeyWindow window;
    press(window, Qt::Key_F11);
    drainEventQueue();
    EXPECT_TRUE(host.calls.isEmpty()) << "no hook before the first request";
    EXPECT_EQ(window.keys, QList<int>{Qt::Key_F11});

    // This first request installs the hook and records the call true.
    awaitTask(DesktopWindow::setFullScreen(true));
    EXPECT_TRUE(DesktopWindow::full());
    window.keys.clear();

    press(window, Qt::Key_Escape);
    // full() changes when the key is handled, before the host answers; the wait after it sees the
    // host's second call, false.
    EXPECT_FALSE(DesktopWindow::full()) << "the flag follows at once";
    ASSERT_TRUE(waitFor([&] { return host.calls.size() == 2; }, zelto::testing::eventBoundMs));
    // Windowed now: Escape passes to the window, F11 asks for full screen (call 3), the
    // auto-repeated F11 passes to the window, and the last F11 leaves full screen (call 4).
    press(window, Qt::Key_Escape);
    press(window, Qt::Key_F11);
    EXPECT_TRUE(DesktopWindow::full());
    press(window, Qt::Key_F11, true);
    ASSERT_TRUE(waitFor([&] { return host.calls.size() == 3; }, zelto::testing::eventBoundMs));
    press(window, Qt::Key_F11);
    ASSERT_TRUE(waitFor([&] { return host.calls.size() == 4; }, zelto::testing::eventBoundMs));

    EXPECT_EQ(host.calls, (QList<bool>{true, false, true, false}));
    EXPECT_FALSE(DesktopWindow::full());
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Escape, Qt::Key_F11}))
        << "Escape while windowed and held F11 pass on; the others are handled";
}

class DesktopWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts windowed; the setup's own call, if any, is cleared from the record.
        awaitTask(DesktopWindow::setFullScreen(false));
        host.calls.clear();
    }

    FakeWindowHost host;
};

TEST_F(DesktopWindowTest, AsksTheHostOnlyForAChange)
{
    QSignalSpy changes(DesktopWindow::instance(), &DesktopWindow::fullChanged);
    awaitTask(DesktopWindow::setFullScreen(true));
    // A second request for the state already set sends nothing and emits no fullChanged.
    awaitTask(DesktopWindow::setFullScreen(true));
    EXPECT_EQ(host.calls, QList<bool>{true});
    EXPECT_EQ(changes.count(), 1);
    // toggle flips the current state, here from full screen back to windowed.
    awaitTask(DesktopWindow::toggle());
    EXPECT_EQ(host.calls, (QList<bool>{true, false}));
    EXPECT_FALSE(DesktopWindow::full());
}

TEST_F(DesktopWindowTest, TwoOppositeRequestsReachTheHostInOrder)
{
    // RunningTask starts the request without waiting, so both are in flight before either result
    // is taken, and the host must still see them in the order made.
    RunningTask<void> enter(DesktopWindow::setFullScreen(true));
    EXPECT_TRUE(DesktopWindow::full()) << "set before the host answers";
    RunningTask<void> leave(DesktopWindow::setFullScreen(false));
    enter.result();
    leave.result();
    EXPECT_EQ(host.calls, (QList<bool>{true, false}));
    EXPECT_FALSE(DesktopWindow::full());
}

TEST_F(DesktopWindowTest, AFailedCallPutsTheFlagBack)
{
    QSignalSpy changes(DesktopWindow::instance(), &DesktopWindow::fullChanged);
    // An error answer: the flag, set before the host answered, goes back, so fullChanged fires
    // twice.
    host.answer = MethodResult::error("window", "no window");
    awaitTask(DesktopWindow::setFullScreen(true));
    EXPECT_FALSE(DesktopWindow::full());
    EXPECT_EQ(changes.count(), 2) << "listeners saw the request and its revert";

    // With no handler on the channel the request fails as well and the flag is put back.
    host.messenger.removeHandler("zeltotv/window");
    awaitTask(DesktopWindow::setFullScreen(true));
    EXPECT_FALSE(DesktopWindow::full()) << "a platform without a handler stays windowed";

    // With no messenger at all the request still completes and leaves the flag windowed; the
    // fixture's host clears the messenger again on destruction.
    DesktopWindow::setMessenger(nullptr);
    awaitTask(DesktopWindow::setFullScreen(true));
    EXPECT_FALSE(DesktopWindow::full());
}

} // namespace
