/*
 * Tests the session lifecycle of AppState: the start paths (no token, guest, unreadable secure
 * store, refused, unreachable or silent service), language choice, sign-in, registration and
 * sign-out. It also covers the five-minute synchronisation timer and its once-per-minute limit,
 * how long the user token is held, and refreshes that overlap each other or a sign-out. Time moves
 * only through the fixture's fake clock, and advanceTo() settles at each tick, because the tick's
 * request deadlines run on that same clock. Held service answers and a held secure store stage the
 * races, which are then released in a chosen order.
 */
#include "state_fixture.h"

#include "engine/app_lifecycle.h"
#include "settings/translations.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

// The fake clock counts milliseconds, so this is one minute.
constexpr qint64 minute = 60 * 1000;

class StateSessionTest : public StateTest
{
protected:
    // A scripted error reply; in these tests status 500 acts as a failure that keeps the session,
    // while 401 is a refusal.
    static ScriptedReply failure(int status)
    {
        return ScriptedReply::json(R"({"ok":false,"error":"down","message":"down"})", status);
    }
    // The stored refresh token; std::nullopt means none is stored.
    std::optional<QString> storedRefresh() { return awaitTask(secure->read("refresh")); }
    // A line of the viewer's own and the guest flag, as guest mode leaves them.
    void storeGuestLine()
    {
        // The line has id -1 and the xtream extension, pointing at a local address.
        storeLocalLines({QJsonObject{{"id", -1},
                                     {"label", "Mine"},
                                     {"status", "active"},
                                     {"ext", "xtream"},
                                     {"xtream", QJsonObject{{"server", "http://127.0.0.1:9"}, {"username", "u"}}}}});
        awaitTask(prefs->setBool("guest", true));
    }
    // Advances to the given time, stopping at every synchronisation tick on the way until the
    // tick's requests ended: their deadlines run on the same clock.
    void advanceTo(qint64 ms)
    {
        const qint64 tick = 5 * minute;
        // Each tick at a multiple of five minutes up to the target gets its own stop, e.g. from 2
        // minutes to 11 minutes the clock stops at 5 and 10 and then reaches 11.
        for (qint64 next = (clock.monotonicMs() / tick + 1) * tick; next <= ms; next += tick) {
            clock.advance(next - clock.monotonicMs());
            settle();
        }
        // The remaining time after the last tick is covered in one step.
        clock.advance(ms - clock.monotonicMs());
        settle();
    }
};

TEST_F(StateSessionTest, StartWithoutTokenGuestFlagAndLocalLinesIsGuestModeWithoutTimerOrSocket)
{
    storeGuestLine();
    AppState &app = start();
    EXPECT_TRUE(app.ready());
    EXPECT_TRUE(app.guest());
    ASSERT_TRUE(app.session());
    // Guest mode uses user id 0, profile 1 and the local line -1.
    EXPECT_EQ(app.session()->user.id, 0);
    EXPECT_EQ(app.profileId(), 1);
    EXPECT_EQ(app.subId(), -1);
    EXPECT_FALSE(app.rtWanted());
    // Ten minutes would cover two ticks, yet no refresh or /rt request goes out, so guest mode
    // runs neither.
    clock.advance(10 * minute);
    settle();
    EXPECT_EQ(requests("/auth/refresh"), 0);
    EXPECT_EQ(requests("/rt"), 0);
}

TEST_F(StateSessionTest, AReleaseCheckIsDueAtStartExceptInGuestMode)
{
    {
        // fresh() builds the state without initialising it, so the spy is attached before init()
        // can emit.
        AppState &app = fresh();
        QSignalSpy due(&app, &AppState::releaseCheckDue);
        awaitTask(app.init());
        EXPECT_EQ(due.count(), 1) << "on the way to the sign-in screen";
    }
    storeGuestLine();
    AppState &app = fresh();
    QSignalSpy due(&app, &AppState::releaseCheckDue);
    awaitTask(app.init());
    ASSERT_TRUE(app.guest());
    EXPECT_EQ(due.count(), 0);
}

TEST_F(StateSessionTest, StartWithoutTokenShowsSignIn)
{
    // The guest flag alone, without local lines, is no guest mode.
    awaitTask(prefs->setBool("guest", true));
    AppState &app = start();
    EXPECT_TRUE(app.ready());
    EXPECT_FALSE(app.signedIn());
    EXPECT_FALSE(app.guest());
    // No request at all is made on the way to the sign-in screen.
    EXPECT_EQ(service.http().requests().size(), 0);
}

// The store of a desktop without a keyring: every call fails.
class UnreachableSecureStorage final : public SecureStorage
{
public:
    // The co_return makes each of these a coroutine, so the throw surfaces when the task is
    // awaited, not at the call.
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw std::runtime_error("no keyring");
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString, QString) override
    {
        throw std::runtime_error("no keyring");
        co_return;
    }
    QCoro::Task<void> remove(QString) override
    {
        throw std::runtime_error("no keyring");
        co_return;
    }
};

TEST_F(StateSessionTest, StartWithAnUnreadableSecureStoreShowsSignIn)
{
    // The state is built by hand to inject the failing store next to the fixture's service config
    // and preferences.
    AppState::Platform platform;
    platform.service = serviceConfig;
    platform.secure = std::make_shared<UnreachableSecureStorage>();
    platform.preferences = prefs;
    state = std::make_unique<AppState>(std::move(platform));
    awaitTask(state->init());
    // The failing store does not stop the start: it ends ready and signed out.
    EXPECT_TRUE(state->ready());
    EXPECT_FALSE(state->signedIn());
    EXPECT_FALSE(state->hasLocalLines());
}

TEST_F(StateSessionTest, StartWithRefusedTokenDeletesIt)
{
    awaitTask(secure->write("refresh", "rt-unknown"));
    AppState &app = start();
    // A token the service refuses is deleted.
    EXPECT_TRUE(app.ready());
    EXPECT_FALSE(app.signedIn());
    EXPECT_FALSE(storedRefresh());
}

TEST_F(StateSessionTest, StartWithoutNetworkKeepsToken)
{
    awaitTask(secure->write("refresh", "rt-kept"));
    serviceConfig = unreachableService();
    AppState &app = start();
    EXPECT_TRUE(app.ready());
    EXPECT_FALSE(app.signedIn());
    // An unreachable service is no refusal, so the token is kept for the next start.
    EXPECT_EQ(storedRefresh(), "rt-kept");
}

TEST_F(StateSessionTest, StartWithSilentServiceWaitsForTheDeadline)
{
    awaitTask(secure->write("refresh", "rt-kept"));
    ScriptedReply silent;
    silent.stall = true;
    // The stalled refresh never answers; only its deadline ends the wait.
    service.enqueue("POST", "/auth/refresh", silent);
    fresh();
    RunningTask<void> init(state->init());
    ASSERT_TRUE(waitUntil([&] { return requests("/auth/refresh") == 1; }));
    // One millisecond before 25 seconds the start is still waiting, and at exactly 25000 ms it
    // finishes.
    clock.advance(25000 - 1);
    EXPECT_FALSE(state->ready());
    clock.advance(1);
    init.result();
    EXPECT_TRUE(state->ready());
    EXPECT_FALSE(state->signedIn());
    // A timeout keeps the token, as an offline start does.
    EXPECT_EQ(storedRefresh(), "rt-kept");
}

TEST_F(StateSessionTest, StartWithTokenSignsInOnStoredLineAndRotatesToken)
{
    const qint64 second = addServiceLine({{"label", "Second"}});
    // The stored "sub" preference decides the line after the start signs in.
    awaitTask(prefs->setInt("sub", second));
    const QString sent = service.openSession(account).refresh;
    awaitTask(secure->write("refresh", sent));
    AppState &app = start();
    ASSERT_TRUE(app.signedIn());
    EXPECT_EQ(app.session()->user.username, "ayse");
    EXPECT_EQ(app.subId(), second);
    ASSERT_TRUE(app.catalog());
    const std::optional<QString> stored = storedRefresh();
    ASSERT_TRUE(stored);
    // The refresh token is rotated: the stored one differs from the one sent and is valid at the
    // service.
    EXPECT_NE(*stored, sent);
    EXPECT_TRUE(service.refreshTokenValid(*stored));
    EXPECT_TRUE(app.profilesLoaded());
    EXPECT_TRUE(app.rtWanted());
}

TEST_F(StateSessionTest, LanguageComesFromPreferenceOrDevice)
{
    struct Case {
        std::optional<QString> stored;
        QString device;
        QString expected;
    };
    const Case cases[] = {
        {"fr", "de", "en"}, {std::nullopt, "de", "de"}, {"da", "de", "da"}, {std::nullopt, "fr", "en"}};
    for (const Case &c : cases) {
        if (c.stored)
            awaitTask(prefs->setString("lang", *c.stored));
        else
            awaitTask(prefs->remove("lang"));
        fresh(c.device);
        awaitTask(state->init());
        EXPECT_EQ(L::lang(), c.expected) << c.stored.value_or("-").toStdString() << " " << c.device.toStdString();
    }
    // setLang() switches at once and stores the choice under "lang".
    state->setLang("tr");
    EXPECT_EQ(L::lang(), "tr");
    EXPECT_EQ(prefs->getString("lang"), "tr");
}

TEST_F(StateSessionTest, SyncRunsEveryFiveMinutesAtMostOncePerMinuteUnlessForced)
{
    AppState &app = startSignedIn();
    // The start itself refreshed once, so a sync right after it is skipped by the once-per-minute
    // limit.
    EXPECT_EQ(requests("/auth/refresh"), 1);
    awaitTask(app.sync());
    EXPECT_EQ(requests("/auth/refresh"), 1);

    advanceTo(5 * minute - 1);
    EXPECT_EQ(requests("/auth/refresh"), 1);
    advanceTo(5 * minute);
    EXPECT_EQ(requests("/auth/refresh"), 2);
    // The ticks at 5 and 10 minutes each refresh once.
    advanceTo(10 * minute);
    EXPECT_EQ(requests("/auth/refresh"), 3);

    advanceTo(11 * minute);
    // At 11 minutes the last refresh was a minute ago, so the first sync runs and the second is
    // within the minute and skipped.
    awaitTask(app.sync());
    awaitTask(app.sync());
    EXPECT_EQ(requests("/auth/refresh"), 4);
    // A forced sync ignores the limit.
    awaitTask(app.sync(true));
    EXPECT_EQ(requests("/auth/refresh"), 5);
    EXPECT_TRUE(app.signedIn());
}

TEST_F(StateSessionTest, SyncRefusedSignsOut)
{
    AppState &app = startSignedIn();
    service.revokeRefreshTokens();
    awaitTask(app.sync(true));
    EXPECT_FALSE(app.signedIn());
    // A refusal signs out and deletes the stored token.
    EXPECT_FALSE(storedRefresh());
}

TEST_F(StateSessionTest, SyncFailureOtherThanRefusalKeepsSession)
{
    AppState &app = startSignedIn();
    service.enqueue("POST", "/auth/refresh", failure(500));
    awaitTask(app.sync(true));
    // A 500 is no refusal: the session and the stored token stay.
    EXPECT_TRUE(app.signedIn());
    EXPECT_TRUE(storedRefresh());
}

TEST_F(StateSessionTest, UserTokenIsHeldFor49MinutesAndRefreshedAt50)
{
    AppState &app = startSignedIn();
    // Syncing at minute 2 makes this token two minutes younger than the start's.
    clock.advance(2 * minute);
    awaitTask(app.sync(true));
    const QString held = app.session()->userToken;
    // The ticks at 5 to 50 minutes fail, so the token stays the one of minute 2.
    for (int tick = 0; tick < 10; ++tick)
        service.enqueue("POST", "/auth/refresh", failure(500));
    // The ten failing ticks at 5 through 50 minutes are used up here.
    advanceTo(51 * minute);
    const int before = requests("/auth/refresh");
    // At 51 minutes the token is 49 minutes old and is returned without a request.
    EXPECT_EQ(awaitTask(app.userToken()), held);
    EXPECT_EQ(requests("/auth/refresh"), before);

    advanceTo(52 * minute);
    // At 52 minutes it is 50 minutes old, so userToken() refreshes first.
    const std::optional<QString> renewed = awaitTask(app.userToken());
    ASSERT_TRUE(renewed);
    EXPECT_NE(*renewed, held);
    EXPECT_EQ(requests("/auth/refresh"), before + 1);
}

TEST_F(StateSessionTest, UserTokenAfterFailedRefreshIsTheHeldOne)
{
    AppState &app = startSignedIn();
    const QString held = app.session()->userToken;
    // Ten failures serve the ticks at 5 through 50 minutes; the eleventh is for userToken()
    // itself.
    for (int tick = 0; tick < 11; ++tick)
        service.enqueue("POST", "/auth/refresh", failure(500));
    advanceTo(50 * minute);
    const int before = requests("/auth/refresh");
    // The token from the start is 50 minutes old, so userToken() tries a refresh, which fails, and
    // the held token is returned.
    EXPECT_EQ(awaitTask(app.userToken()), held);
    EXPECT_EQ(requests("/auth/refresh"), before + 1);
    EXPECT_TRUE(app.signedIn());
}

TEST_F(StateSessionTest, OverlappingRefreshesShareOneRequest)
{
    AppState &app = startSignedIn();
    service.holdNextAnswer("POST", "/auth/refresh");
    // A minute has passed, so the forced syncs are not mixed up with the start's refresh.
    clock.advance(minute);
    RunningTask<void> first(app.sync(true));
    RunningTask<void> second(app.sync(true));
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    service.releaseHeld();
    first.result();
    second.result();
    // The start's refresh plus one shared request: the second sync joined the held first one.
    EXPECT_EQ(requests("/auth/refresh"), 2);
    EXPECT_TRUE(app.signedIn());
    const std::optional<QString> stored = storedRefresh();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(service.refreshTokenValid(*stored));
}

TEST_F(StateSessionTest, RefreshThatEndsAfterSignOutDoesNotBringTheSessionBack)
{
    AppState &app = startSignedIn();
    service.holdNextAnswer("POST", "/auth/refresh");
    RunningTask<void> syncing(app.sync(true));
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    service.releaseHeld();
    // The refresh answers after the sign-out; neither the session nor a rotated token may come
    // back.
    syncing.result();
    settle();
    EXPECT_FALSE(app.signedIn());
    EXPECT_FALSE(storedRefresh());
}

TEST_F(StateSessionTest, ARefreshThatStartsDuringSignOutDoesNotBringTheSessionBack)
{
    AppState &app = startSignedIn();
    const int refreshes = requests("/auth/refresh");
    // The sign-out waits at the secure store while a synchronisation tick comes.
    secure->hold();
    RunningTask<void> leaving(app.logout());
    ASSERT_TRUE(waitUntil([&] { return secure->waiting() == 1; }));
    service.holdNextAnswer("POST", "/auth/refresh");
    RunningTask<void> syncing(app.sync(true));
    // The sync might finish without any request, so waiting on the held count alone could hang.
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1 || syncing.finished(); }));
    secure->letThrough();
    leaving.result();
    service.releaseHeld();
    syncing.result();
    settle();
    EXPECT_FALSE(app.signedIn());
    EXPECT_FALSE(storedRefresh()) << "a rotated token would sign in again at the next start";
    // No refresh request was made while the sign-out was under way.
    EXPECT_EQ(requests("/auth/refresh"), refreshes) << "the leaving session's token is not spent";
}

TEST_F(StateSessionTest, ARefusedRefreshOfThePreviousAccountLeavesTheNextOneSignedIn)
{
    service.addAccount("mert", "mert@example.com", "secret2");
    AppState &app = startSignedIn();
    ScriptedReply refusedLate = failure(401);
    // The refusal is held before delivery, so it arrives only after the next account signed in.
    refusedLate.holdAfter = 0;
    service.enqueue("POST", "/auth/refresh", refusedLate);
    RunningTask<void> syncing(app.sync(true));
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    awaitTask(app.login("mert", "secret2"));
    service.releaseHeld();
    syncing.result();
    settle();
    // The previous account's refusal must not sign out the new one or delete its token.
    ASSERT_TRUE(app.signedIn());
    EXPECT_EQ(app.session()->user.username, "mert");
    const std::optional<QString> stored = storedRefresh();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(service.refreshTokenValid(*stored));
}

TEST_F(StateSessionTest, LoginAdoptsSessionAndStoresRefreshToken)
{
    AppState &app = start();
    QSignalSpy changed(&app, &AppState::changed);
    awaitTask(app.login("ayse", "secret"));
    ASSERT_TRUE(app.signedIn());
    EXPECT_EQ(app.subId(), serviceLine);
    EXPECT_TRUE(app.profilesLoaded());
    // Signing in notifies listeners at least once.
    EXPECT_GE(changed.count(), 1);
    const std::optional<QString> stored = storedRefresh();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(service.refreshTokenValid(*stored));
}

TEST_F(StateSessionTest, LoginFailureReachesCallerAndChangesNothing)
{
    service.requireCode(account, true);
    AppState &app = start();
    try {
        awaitTask(app.login("ayse", "secret"));
        FAIL() << "sign-in without the code succeeded";
    } catch (const ApiException &failure) {
        // The account needs a code, and the failure reaches the caller unchanged.
        EXPECT_EQ(failure.error, "otp_required");
    }
    EXPECT_FALSE(app.signedIn());
    // The code the service issued for the account completes the sign-in.
    awaitTask(app.login("ayse", "secret", service.pendingCode(account)));
    EXPECT_TRUE(app.signedIn());
}

TEST_F(StateSessionTest, SignInWithoutRefreshTokenRemovesTheStaleOne)
{
    // Kept from a start without network, of another account.
    AppState &app = start();
    // The stale token is written after the start, so the start itself does not use it.
    awaitTask(secure->write("refresh", "rt-other-account"));
    // The login reply carries no refresh token, so the stored one must be removed.
    const QJsonObject reply{{"ok", true},
                            {"user", QJsonObject{{"id", account}, {"username", "ayse"}, {"email", ""}}},
                            {"subscriptions", service.lines(account)},
                            {"user_token", service.openSession(account).user}};
    service.enqueue("POST", "/auth/login", ScriptedReply::json(QJsonDocument(reply).toJson()));
    awaitTask(app.login("ayse", "secret"));
    EXPECT_TRUE(app.signedIn());
    EXPECT_FALSE(storedRefresh());
}

TEST_F(StateSessionTest, RegistrationGivesVerificationFlag)
{
    service.setVerifyEmail(true);
    AppState &app = start();
    const bool verify = awaitTask(
        app.registerAccount(QJsonObject{{"username", "mert"}, {"email", "mert@example.com"}, {"password", "pw"}}));
    // The reply's verification flag is returned to the caller, and the new account is signed in at
    // once.
    EXPECT_TRUE(verify);
    ASSERT_TRUE(app.signedIn());
    EXPECT_EQ(app.session()->user.username, "mert");
    EXPECT_TRUE(storedRefresh());
}

TEST_F(StateSessionTest, LogoutForgetsSessionAndTokensButKeepsLineChoice)
{
    const qint64 profile = addProfile("Ayşe");
    AppState &app = startWatching(profile);
    ASSERT_TRUE(awaitTask(secure->read(QStringLiteral("ptok_%1").arg(account))));
    awaitTask(app.logout());
    EXPECT_FALSE(app.signedIn());
    EXPECT_FALSE(app.hasProfile());
    EXPECT_FALSE(app.hasSub());
    EXPECT_FALSE(app.catalog());
    EXPECT_TRUE(app.profiles().isEmpty());
    EXPECT_FALSE(app.rtWanted());
    EXPECT_FALSE(storedRefresh());
    EXPECT_FALSE(awaitTask(secure->read(QStringLiteral("ptok_%1").arg(account))));
    // The profile choice stays stored even though the profile token is removed.
    EXPECT_EQ(prefs->getInt(QStringLiteral("pid_%1").arg(account)), profile);
    // The timer keeps running and does nothing without a session.
    const int before = int(service.http().requests().size());
    clock.advance(10 * minute);
    settle();
    EXPECT_EQ(int(service.http().requests().size()), before);
}

TEST_F(StateSessionTest, ResumeSyncsAndReconnectsPauseClosesKeepingTheWish)
{
    AppState &app = startSignedIn();
    AppLifecycle lifecycle;
    app.followLifecycle(&lifecycle);
    settle();
    // A minute passes, so the first resume is outside the once-per-minute limit.
    clock.advance(minute);
    emit lifecycle.paused();
    // Pausing keeps the wish for the realtime connection.
    EXPECT_TRUE(app.rtWanted());
    emit lifecycle.resumed();
    ASSERT_TRUE(waitUntil([&] { return requests("/auth/refresh") == 2; }));
    // A second resume within a minute does not sync again.
    emit lifecycle.resumed();
    settle();
    EXPECT_EQ(requests("/auth/refresh"), 2);
    // At least two /rt requests: the connection made at sign-in and the one after resuming.
    EXPECT_GE(requests("/rt"), 2);
}

} // namespace
} // namespace zelto::testing
