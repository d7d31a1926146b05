/*
 * Tests that LifecycleRelay turns window minimising and application state changes into the hidden,
 * paused and resumed signals of AppLifecycle. It also tests that AppLifecycle runs its exit hooks
 * side by side under a time limit, and that it announces exit requests. The fixture shows a window
 * and builds a relay between that window and a lifecycle. Each signal name is recorded into a
 * list, and each test drains that list with take(). Exit hooks are coroutines, and awaitTask waits
 * for them to finish.
 */
#include "common/task_wait.h"
#include "engine/app_lifecycle.h"
#include "engine/lifecycle_relay.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QWindow>
#include <gtest/gtest.h>
#include <stdexcept>

#include <qcorosignal.h>

using zelto::AppLifecycle;
using zelto::LifecycleRelay;
using zelto::testing::awaitTask;

namespace {

// Lets one exit hook wait for another.
class Gate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

class LifecycleRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        for (const auto &[signal, name] : {std::pair{&AppLifecycle::hidden, "hidden"},
                                           {&AppLifecycle::paused, "paused"},
                                           {&AppLifecycle::resumed, "resumed"}}) {
            // Each of the three signals appends its own name, so a test compares the exact order
            // of emissions since the last take().
            QObject::connect(&lifecycle, signal, [this, name = QString::fromLatin1(name)] { seen.append(name); });
        }
    }
    // The application state is process-wide, so ending on Active keeps a suspended or hidden state
    // from one test out of the next fixture's relay.
    void TearDown() override { emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); }

    // Returns the names recorded so far and empties the list, so each expectation sees only what
    // its own step caused.
    QStringList take() { return std::exchange(seen, {}); }

    QWindow window;
    AppLifecycle lifecycle;
    // Declared after window and lifecycle, so both exist when the relay is built from their
    // addresses, and the relay is destroyed before them.
    LifecycleRelay relay{&window, &lifecycle};
    QStringList seen;
};

} // namespace

TEST_F(LifecycleRelayTest, MinimisingPausesAndRestoringResumes)
{
    window.setWindowStates(Qt::WindowMinimized);
    EXPECT_EQ(take(), (QStringList{"hidden", "paused"}));
    window.setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(take(), QStringList{"resumed"});
    // Full screen is not minimised and the relay has already resumed, so no signal is expected.
    window.setWindowStates(Qt::WindowFullScreen);
    EXPECT_EQ(take(), QStringList{});
}

TEST_F(LifecycleRelayTest, ApplicationStatesPauseOnlyWhenHiddenOrSuspended)
{
    // Each row gives a state and the signals it must cause, given the rows before it. Inactive
    // alone pauses nothing, and Hidden right after Suspended adds nothing because the relay is
    // already paused. Inactive after Hidden resumes, so only Hidden and Suspended count as away.
    const struct {
        Qt::ApplicationState state;
        QStringList expected;
    } steps[] = {
        {Qt::ApplicationInactive, {}}, // focus went to another window
        {Qt::ApplicationSuspended, {"hidden", "paused"}},
        {Qt::ApplicationHidden, {}},
        {Qt::ApplicationActive, {"resumed"}},
        {Qt::ApplicationHidden, {"hidden", "paused"}},
        {Qt::ApplicationInactive, {"resumed"}},
    };
    for (const auto &step : steps) {
        emit qGuiApp->applicationStateChanged(step.state);
        // Streaming step.state names the failing row in the test output.
        EXPECT_EQ(take(), step.expected) << step.state;
    }
}

TEST_F(LifecycleRelayTest, MinimisedWhileSuspendedStaysPausedUntilBothEnd)
{
    emit qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
    window.setWindowStates(Qt::WindowMinimized);
    // Becoming active while the window is still minimised must not resume, so the collected names
    // are only those of the first pause.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(take(), (QStringList{"hidden", "paused"}));
    window.setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(take(), QStringList{"resumed"});
}

TEST(AppLifecycle, ExitHooksRunSideBySideUntilAllEnd)
{
    AppLifecycle lifecycle;
    Gate gate;
    QStringList order;
    // The first hook suspends on the gate, and the second runs meanwhile and opens it. The
    // recorded order therefore shows that hooks start without waiting for earlier ones to finish.
    lifecycle.addExitHook([&]() -> QCoro::Task<void> {
        order.append(QStringLiteral("first started"));
        co_await qCoro(&gate, &Gate::opened);
        order.append(QStringLiteral("first ended"));
    });
    lifecycle.addExitHook([&]() -> QCoro::Task<void> {
        order.append(QStringLiteral("second ran"));
        emit gate.opened();
        co_return;
    });
    // This hook throws before its first suspension, and the run is still expected to complete with
    // the other two hooks' order intact.
    lifecycle.addExitHook([]() -> QCoro::Task<void> {
        throw std::runtime_error("a failing hook");
        co_return;
    });
    awaitTask(lifecycle.runExitHooks(5000));
    EXPECT_EQ(order, (QStringList{"first started", "second ran", "first ended"}));
}

TEST(AppLifecycle, AHangingExitHookDoesNotKeepTheExitWaiting)
{
    AppLifecycle lifecycle;
    Gate never;
    bool otherRan = false;
    // This hook waits on a gate that is never opened, so it never finishes by itself.
    lifecycle.addExitHook([&]() -> QCoro::Task<void> { co_await qCoro(&never, &Gate::opened); });
    lifecycle.addExitHook([&]() -> QCoro::Task<void> {
        otherRan = true;
        co_return;
    });
    // With the limit of 200, the run must end even though the first hook hangs, and the second
    // hook must already have run.
    awaitTask(lifecycle.runExitHooks(200));
    EXPECT_TRUE(otherRan);
}

TEST(AppLifecycle, RequestExitIsAnnounced)
{
    AppLifecycle lifecycle;
    // The count is checked right after the call without waiting, so exitRequested is expected to
    // be emitted once, synchronously.
    QSignalSpy requested(&lifecycle, &AppLifecycle::exitRequested);
    lifecycle.requestExit();
    EXPECT_EQ(requested.count(), 1);
}

#include "lifecycle_test.moc"
