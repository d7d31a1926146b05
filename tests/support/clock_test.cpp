#include "common/fake_clock.h"
#include "common/task_wait.h"
#include "support/clock.h"

#include <gtest/gtest.h>

using namespace zelto;
using zelto::testing::FakeClock;
using zelto::testing::RunningTask;

TEST(FakeClock, FiresDueTimersInOrderOfDueTime)
{
    FakeClock clock;
    QStringList fired;
    auto late = makeTimer();
    auto early = makeTimer();
    late->setSingleShot(true);
    early->setSingleShot(true);
    QObject::connect(late.get(), &Timer::timeout, [&] { fired << QStringLiteral("late@%1").arg(monotonicMs()); });
    QObject::connect(early.get(), &Timer::timeout, [&] { fired << QStringLiteral("early@%1").arg(monotonicMs()); });
    late->start(300);
    early->start(100);

    clock.advance(99);
    EXPECT_TRUE(fired.isEmpty());
    clock.advance(250);
    EXPECT_EQ(fired, (QStringList{"early@100", "late@300"}));
    EXPECT_EQ(monotonicMs(), 349);
    EXPECT_FALSE(late->isActive());
}

TEST(FakeClock, RepeatingTimerFiresEveryInterval)
{
    FakeClock clock;
    int ticks = 0;
    auto timer = makeTimer();
    QObject::connect(timer.get(), &Timer::timeout, [&] { ++ticks; });
    timer->start(25000);
    clock.advance(100000);
    EXPECT_EQ(ticks, 4);
    timer->stop();
    clock.advance(100000);
    EXPECT_EQ(ticks, 4);
}

TEST(FakeClock, SleepForResumesAfterFakeTimeOnly)
{
    FakeClock clock(1'000'000);
    RunningTask<void> task([]() -> QCoro::Task<void> { co_await sleepFor(1500); }());
    clock.advance(1499);
    EXPECT_FALSE(task.finished());
    clock.advance(1);
    EXPECT_TRUE(task.finished());
    EXPECT_EQ(nowMs(), 1'001'500);
}

TEST(FakeClock, RestoresSystemClockWhenGone)
{
    {
        FakeClock clock(5);
        EXPECT_EQ(nowMs(), 5);
    }
    EXPECT_GT(nowMs(), 1'600'000'000'000);
}
