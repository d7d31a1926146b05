/*
 * Tests the coroutine helpers SharedTask, withTimeout and fireAndForget. sleepFor waits on the
 * FakeClock, so each test moves that clock by hand to end the sleeps in a chosen order. Results
 * are read through RunningTask or awaitTask.
 */
#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "support/async.h"

#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::awaitTask;
using zelto::testing::FakeClock;
using zelto::testing::RunningTask;

namespace {

QCoro::Task<int> countAfter(int ms, int *runs)
{
    ++*runs;
    co_await sleepFor(ms);
    co_return 42;
}

QCoro::Task<int> failAfter(int ms)
{
    co_await sleepFor(ms);
    throw std::runtime_error("boom");
}

} // namespace

TEST(SharedTask, ManyCallersShareOneRun)
{
    FakeClock clock;
    int runs = 0;
    // runs counts starts of the body, so both waiting callers and the late one must share a single
    // start.
    SharedTask<int> shared(countAfter(100, &runs));
    RunningTask<int> first(shared.get());
    RunningTask<int> second(shared.get());
    clock.advance(100);
    EXPECT_EQ(first.result(), 42);
    EXPECT_EQ(second.result(), 42);
    EXPECT_EQ(awaitTask(shared.get()), 42); // a late caller gets the kept result
    EXPECT_EQ(runs, 1);
}

TEST(SharedTask, EveryCallerGetsItsOwnCopyOfTheValue)
{
    FakeClock clock;
    SharedTask<QString> shared([]() -> QCoro::Task<QString> {
        co_await sleepFor(10);
        co_return QStringLiteral("token");
    }());
    // Three callers read the same result, so the value must not be moved out to the first of them.
    RunningTask<QString> first(shared.get());
    RunningTask<QString> second(shared.get());
    clock.advance(10);
    EXPECT_EQ(first.result(), "token");
    EXPECT_EQ(second.result(), "token");
    EXPECT_EQ(awaitTask(shared.get()), "token");
}

TEST(SharedTask, EveryCallerSeesTheFailure)
{
    FakeClock clock;
    // The stored exception is rethrown to each waiting caller.
    SharedTask<int> shared(failAfter(10));
    RunningTask<int> first(shared.get());
    RunningTask<int> second(shared.get());
    clock.advance(10);
    EXPECT_THROW(first.result(), std::runtime_error);
    EXPECT_THROW(second.result(), std::runtime_error);
}

TEST(WithTimeout, DeadlineOfFakeTime)
{
    FakeClock clock;
    int runs = 0;
    RunningTask<int> slow(withTimeout(countAfter(5000, &runs), 1000));
    RunningTask<int> quick(withTimeout(countAfter(500, &runs), 1000));
    // At 999 ms the 500 ms task has ended while the 5000 ms one still waits; at 1000 ms the
    // deadline throws TimeoutError.
    clock.advance(999);
    EXPECT_FALSE(slow.finished());
    EXPECT_TRUE(quick.finished());
    EXPECT_EQ(quick.result(), 42);
    clock.advance(1);
    EXPECT_THROW(slow.result(), TimeoutError);
    clock.advance(10000); // the abandoned task ends later without harm
}

TEST(WithTimeout, PassesTheTasksOwnFailure)
{
    FakeClock clock;
    // The task fails at 10 ms, before the 1000 ms deadline, so its own exception comes through
    // instead of TimeoutError.
    RunningTask<int> task(withTimeout(failAfter(10), 1000));
    clock.advance(10);
    EXPECT_THROW(task.result(), std::runtime_error);
}

TEST(FireAndForget, SwallowsExceptions)
{
    FakeClock clock;
    bool ran = false;
    // ran being set shows the body got as far as its throw; the test passes only if that exception
    // never leaves fireAndForget.
    fireAndForget([](bool *ran) -> QCoro::Task<void> {
        co_await sleepFor(5);
        *ran = true;
        throw std::runtime_error("nobody listens");
    }(&ran));
    clock.advance(5);
    EXPECT_TRUE(ran);
}
