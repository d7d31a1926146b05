/*
 * Tests the Messenger and MethodChannel pair. A channel's handler answers calls made on that
 * channel's name, and the answer arrives later through the event loop rather than inside
 * invokeMethod. A call finds no handler, and resolves as notImplemented, when none is set, when it
 * was removed, or when the messenger is destroyed while the call waits. RunningTask starts a call
 * so the test can check state before the result is awaited.
 */
#include "common/task_wait.h"
#include "engine/messenger.h"
#include "engine/method_channel.h"

#include <gtest/gtest.h>
#include <memory>

using zelto::Messenger;
using zelto::MethodCall;
using zelto::MethodChannel;
using zelto::MethodResult;
using zelto::testing::awaitTask;
using zelto::testing::RunningTask;

TEST(Messenger, AnswersArriveQueuedWithTheHandlersResult)
{
    Messenger messenger;
    MethodChannel channel(&messenger, QStringLiteral("zeltotv/test"));
    QList<MethodCall> seen;
    // The handler records every call and maps the method name to one of the three result kinds.
    channel.setMethodCallHandler([&](const MethodCall &call) {
        seen.append(call);
        if (call.method == QLatin1String("echo"))
            return MethodResult::success(call.arguments);
        if (call.method == QLatin1String("fail"))
            return MethodResult::error(QStringLiteral("E1"), QStringLiteral("no"));
        return MethodResult::notImplemented();
    });

    RunningTask<MethodResult> pending(channel.invokeMethod(QStringLiteral("echo"), 42));
    // The call has started but its handler must not have run yet, because the answer is queued.
    EXPECT_TRUE(seen.isEmpty()) << "the handler ran inside the caller's stack";
    const MethodResult echo = pending.result();
    EXPECT_TRUE(echo.isSuccess());
    EXPECT_EQ(echo.value, QVariant(42));

    const MethodResult failure = awaitTask(channel.invokeMethod(QStringLiteral("fail")));
    EXPECT_EQ(failure.kind, MethodResult::Kind::error);
    EXPECT_EQ(failure.errorCode, QStringLiteral("E1"));
    EXPECT_EQ(awaitTask(channel.invokeMethod(QStringLiteral("other"))).kind, MethodResult::Kind::notImplemented);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].method, QStringLiteral("echo"));
}

TEST(Messenger, CallsWithoutAHandlerAreNotImplemented)
{
    auto messenger = std::make_unique<Messenger>();
    MethodChannel channel(messenger.get(), QStringLiteral("zeltotv/test"));
    // A channel with another name shares the messenger but has no handler, so the first channel's
    // handler must not answer its call.
    MethodChannel elsewhere(messenger.get(), QStringLiteral("zeltotv/other"));
    channel.setMethodCallHandler([](const MethodCall &) { return MethodResult::success(true); });
    EXPECT_EQ(awaitTask(elsewhere.invokeMethod(QStringLiteral("m"))).kind, MethodResult::Kind::notImplemented);

    // A handler removed before a queued call is answered: the call finds none.
    RunningTask<MethodResult> late(channel.invokeMethod(QStringLiteral("m")));
    // Clearing the handler with nullptr is expected to unregister the channel name from the
    // messenger, even while a call to it is queued.
    channel.setMethodCallHandler(nullptr);
    EXPECT_FALSE(messenger->hasHandler(channel.name()));
    EXPECT_EQ(late.result().kind, MethodResult::Kind::notImplemented);

    // The messenger itself gone while a call waits.
    channel.setMethodCallHandler([](const MethodCall &) { return MethodResult::success(true); });
    RunningTask<MethodResult> orphan(channel.invokeMethod(QStringLiteral("m")));
    // Destroying the messenger while the call is queued must still resolve the task, with
    // notImplemented.
    messenger.reset();
    EXPECT_EQ(orphan.result().kind, MethodResult::Kind::notImplemented);
}
