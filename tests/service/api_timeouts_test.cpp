/*
 * Checks that each API call gives up after its own time limit on a fake process clock, and what
 * the call yields at that point. Most calls throw `HttpTimeout`, while the maintenance probe
 * answers true, a clip yields none and a viewing report just completes. The `described` overloads
 * turn each result type into text, and `outcome` maps `HttpTimeout` and other exceptions to fixed
 * strings, so one string comparison covers every case. For each case the endpoint is stalled, the
 * test waits until the request reaches the fake, then moves the clock to one millisecond short of
 * the limit and finally to the limit itself.
 */
#include "common/event_bound.h"
#include "common/fake_clock.h"
#include "common/wait_for.h"
#include "service_fixture.h"

#include <QTest>
#include <functional>

using namespace zelto;
using namespace zelto::testing;

namespace {

// What a call ended with, as text: "timeout", "none", "true", "done" or "other failure".
QCoro::Task<QString> outcome(QCoro::Task<QString> task)
{
    // Any exception other than `HttpTimeout` becomes "other failure", so a wrong error type shows
    // up as a mismatched string instead of ending the loop.
    try {
        co_return co_await std::move(task);
    } catch (const HttpTimeout &) {
        co_return QStringLiteral("timeout");
    } catch (...) {
        co_return QStringLiteral("other failure");
    }
}

// This template serves result types that have no text form. The non-template overloads below match
// their exact task types and are chosen over it.
template <typename T> QCoro::Task<QString> described(QCoro::Task<T> task)
{
    co_await std::move(task);
    co_return QStringLiteral("done");
}

QCoro::Task<QString> described(QCoro::Task<std::optional<QString>> task)
{
    const std::optional<QString> value = co_await std::move(task);
    // An empty optional is reported as "none".
    co_return value.value_or(QStringLiteral("none"));
}

QCoro::Task<QString> described(QCoro::Task<bool> task)
{
    co_return (co_await std::move(task)) ? QStringLiteral("true") : QStringLiteral("false");
}

// `timeoutMs` is the limit the call must honour, and `outcome` is the text the call must end with
// once that limit is reached.
struct TimeoutCase {
    const char *name;
    QByteArray method;
    QByteArray endpoint;
    int timeoutMs;
    std::function<QCoro::Task<QString>(ZeltoApi &, const QString &userToken, const QString &profileToken)> call;
    QString outcome;
};

class Timeouts : public ServiceTest
{
protected:
    Timeouts()
    {
        // A selected profile supplies the profile token that the data-change and stream-slot calls
        // need.
        const qint64 profile = fake.addProfile(account, QJsonObject{{"name", "Ayşe"}});
        profileToken = awaitTask(api.selectProfile(tokens.user, profile, std::nullopt));
    }

    QString profileToken;
};

TEST_F(Timeouts, EachCallGivesUpAfterItsTimeOnTheProcessClock)
{
    const TimeoutCase cases[] = {
        {"sign-in", "POST", "/auth/login", 25000,
         [](ZeltoApi &api, const QString &, const QString &) { return described(api.login("a", "b")); }, "timeout"},
        {"profiles", "GET", "/profiles", 25000,
         [](ZeltoApi &api, const QString &user, const QString &) { return described(api.profiles(user)); }, "timeout"},
        {"data changes", "POST", "/profiles/data", 25000,
         [](ZeltoApi &api, const QString &user, const QString &profile) {
             return described(api.saveProfileData(user, profile, {}));
         },
         "timeout"},
        {"search", "GET", "/webtv/search", 25000,
         [](ZeltoApi &api, const QString &user, const QString &) { return described(api.search(user, "film")); },
         "timeout"},
        {"stream slot", "POST", "/screen", 15000,
         [](ZeltoApi &api, const QString &user, const QString &profile) {
             return described(api.screen(user, profile, "claim", 1, "t"));
         },
         "timeout"},
        {"release query", "GET", "/app/version", 15000,
         [](ZeltoApi &api, const QString &, const QString &) { return described(api.appRelease()); }, "timeout"},
        {"maintenance probe", "GET", "/app/version", 12000,
         [](ZeltoApi &api, const QString &, const QString &) { return described(api.stillMaintenance()); }, "true"},
        {"clip", "GET", "/webtv/clip", 25000,
         [](ZeltoApi &api, const QString &user, const QString &) {
             return described(api.clip(user, 1, "Film", false));
         },
         "none"},
        {"viewing report", "POST", "/webtv/watched", 25000,
         [](ZeltoApi &api, const QString &user, const QString &) {
             return described(api.watched(user, "live", "TRT", "", 1));
         },
         "done"},
    };
    // A stalling reply never answers, so the call ends only through its own timeout.
    ScriptedReply stall;
    stall.stall = true;
    for (const TimeoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is declared inside the loop, so each case starts from a fresh clock.
        FakeClock clock;
        fake.enqueue(c.method, c.endpoint, stall);
        // `/app/version` is used by two cases, so the count taken before the call makes the wait
        // below detect this case's request and not an earlier one.
        const qsizetype before = fake.requestsTo(c.endpoint).size();
        RunningTask<QString> task(outcome(c.call(api, tokens.user, profileToken)));
        // Waiting until the request has been sent ensures the call's timer is running before the
        // clock moves. `eventBoundMs` caps the real waiting time.
        ASSERT_TRUE(waitFor([&] { return fake.requestsTo(c.endpoint).size() > before; }, eventBoundMs));
        // For example, with the 15000 ms stream-slot limit, the call must still be running at
        // 14999 ms and must have its result at 15000 ms.
        clock.advance(c.timeoutMs - 1);
        EXPECT_FALSE(task.finished());
        clock.advance(1);
        EXPECT_EQ(task.result(), c.outcome);
    }
}

} // namespace
