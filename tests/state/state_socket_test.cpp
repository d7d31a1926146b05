/*
 * Drives AppState's realtime socket against a FakeRealtime server that the fake service hands out,
 * with time moved only by the fixture's fake clock. An attempt first asks /rt for an address and
 * token, opens the socket and sends an auth message; after that the state pings, and failed
 * attempts are retried after a growing wait. Tests send messages through push, which pairs each
 * message with a ping round trip and a settle so its reactions are over before the checks. They
 * cover profile data reloads, refetches, maintenance, message validation, lifecycle pauses and a
 * session that ends while an attempt is on its way.
 */
#include "state_fixture.h"

#include "engine/app_lifecycle.h"
#include "fakes/service/fake_realtime.h"

#include <QJsonDocument>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

class StateSocketTest : public StateTest
{
protected:
    StateSocketTest()
    {
        profile = addProfile("Ayşe");
        // The fake /rt answer points at this server with rt-token, the value the state must send
        // back as auth.
        realtime.serve(service, "rt-token");
    }

    AppState &startConnected()
    {
        startSignedIn();
        // An openCount of 1 shows a single open socket, not a second one racing the first.
        EXPECT_TRUE(waitUntil([&] { return state->socketOpen() && realtime.openCount() == 1; }));
        return *state;
    }
    int loads() const
    {
        int count = 0;
        // Only GETs count as loads, because writes of unsent keys go to the same path with POST.
        for (const RecordedRequest &request : service.requestsTo("/profiles/data"))
            count += request.method == "GET" ? 1 : 0;
        return count;
    }
    // Pushes a message and lets its reactions run.
    void push(const QString &type, const QJsonObject &data = {})
    {
        realtime.push(type, data);
        roundTrip();
        settle();
    }
    // Returns once the state has handled every message pushed so far and the service has got
    // every message the state sent before.
    void roundTrip()
    {
        realtime.ping();
        ASSERT_TRUE(waitUntil([&] { return realtime.pingsAnswered(); }));
    }

    FakeRealtime realtime;
    qint64 profile = 0;
};

TEST_F(StateSocketTest, AuthenticatesFirstThenPingsEvery25Seconds)
{
    startConnected();
    ASSERT_TRUE(waitUntil([&] { return realtime.received(0).size() == 1; }));
    // The first frame is the auth message with an empty subscription list, sent before any ping.
    EXPECT_EQ(QJsonDocument::fromJson(realtime.received(0).at(0).toUtf8()).object(),
              (QJsonObject{{"auth", "rt-token"}, {"sub", QJsonArray()}}));
    EXPECT_EQ(realtime.origin(0), "https://127.0.0.1");
    EXPECT_EQ(realtime.userAgent(0), "ZeltoTV-App/1.2.10");
    EXPECT_EQ(state->rtFails(), 0);

    // One millisecond short of 25 s no ping may go out; the round trip makes sure a late one would
    // already have arrived.
    clock.advance(25000 - 1);
    roundTrip();
    EXPECT_EQ(realtime.received(0).size(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return realtime.received(0).size() == 2; }));
    EXPECT_EQ(realtime.received(0).at(1), R"({"type":"ping"})");
    clock.advance(25000);
    EXPECT_TRUE(waitUntil([&] { return realtime.received(0).size() == 3; }));
}

TEST_F(StateSocketTest, FailedAttemptsWaitLongerUpToAMinuteAndSuccessResetsTheWait)
{
    realtime.setRefusing(true);
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return app.rtFails() == 1; }));
    for (int fails = 1; fails <= 22; ++fails) {
        // The wait is 3 s per failure, capped at 60 s: 1 failure waits 3000 ms, 20 wait 60000 ms,
        // and 22 would give 66 s but still wait 60000 ms. Each round checks that nothing is sent a
        // millisecond early and that the attempt at the exact deadline fails again.
        const int waitMs = qMin(3 * fails, 60) * 1000;
        const int attempts = sent("/rt");
        clock.advance(waitMs - 1);
        settle();
        ASSERT_EQ(sent("/rt"), attempts) << "after " << fails << " failures";
        clock.advance(1);
        ASSERT_TRUE(waitUntil([&] { return app.rtFails() == fails + 1; })) << "after " << fails << " failures";
        ASSERT_EQ(sent("/rt"), attempts + 1);
    }
    realtime.setRefusing(false);
    // Once the server accepts, the next attempt opens the socket and the fail count goes back to
    // 0.
    clock.advance(60000);
    ASSERT_TRUE(waitUntil([&] { return app.socketOpen(); }));
    EXPECT_EQ(app.rtFails(), 0);

    // The service ends the socket: the next attempt comes 3 s later.
    realtime.closeAll();
    ASSERT_TRUE(waitUntil([&] { return !app.socketOpen(); }));
    // A close by the service counts as one failure, so the wait is back at its first step of 3000
    // ms.
    EXPECT_EQ(app.rtFails(), 1);
    const int attempts = sent("/rt");
    clock.advance(2999);
    settle();
    EXPECT_EQ(sent("/rt"), attempts);
    clock.advance(1);
    EXPECT_TRUE(waitUntil([&] { return app.socketOpen() && realtime.openCount() == 1; }));
}

TEST_F(StateSocketTest, EmptyAddressIsAskedAgainWithoutCountingAFailure)
{
    // An /rt answer with an empty address counts no failure; the state simply asks again after
    // 3000 ms.
    service.setRealtime("", "");
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return requests("/rt") == 1; }));
    settle();
    EXPECT_EQ(app.rtFails(), 0);
    clock.advance(3000);
    EXPECT_TRUE(waitUntil([&] { return requests("/rt") == 2; }));
}

TEST_F(StateSocketTest, PlainSocketAddressOnlyOnThisMachine)
{
    // A plain ws address to another host is refused and counted as a failed attempt, so no socket
    // opens.
    service.setRealtime("ws://example.com/rt", "rt-token");
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return app.rtFails() == 1; }));
    EXPECT_FALSE(app.socketOpen());
}

TEST_F(StateSocketTest, PdataReloadsTheEnteredProfileAtMostOnceIn3Seconds)
{
    const qint64 other = addProfile("Mert");
    startConnected();
    select(profile);
    settle();
    const int before = loads();
    // A pdata for another profile is ignored and one without p reloads the entered profile; a
    // further one for the entered profile within 3 s is skipped.
    push("pdata", {{"p", other}});
    EXPECT_EQ(loads(), before);
    push("pdata");
    EXPECT_EQ(loads(), before + 1);
    push("pdata", {{"p", profile}});
    EXPECT_EQ(loads(), before + 1);
    // Past the 3 s window a pdata reloads again, here with the profile id given as a string.
    clock.advance(3001);
    // Unsent keys go first, then the map is loaded.
    state->setOutro("9", 60);
    push("pdata", {{"p", QString::number(profile)}});
    EXPECT_EQ(loads(), before + 2);
    ASSERT_EQ(service.dataWrites().size(), 1);
    const QList<RecordedRequest> data = service.requestsTo("/profiles/data");
    // The POST of the unsent key sits right before the final GET, so the write went out first.
    EXPECT_EQ(data.at(data.size() - 2).method, "POST");
}

TEST_F(StateSocketTest, PdataWithoutAProfileDoesNothing)
{
    startConnected();
    // With no profile entered there is nothing to reload.
    push("pdata");
    EXPECT_EQ(loads(), 0);
}

TEST_F(StateSocketTest, LineAndProfileMessagesFetchAgain)
{
    AppState &app = startConnected();
    const int refreshes = requests("/auth/refresh");
    const int profileLists = requests("/profiles");
    // sub asks /auth/refresh again and profiles fetches the profile list again, and neither one
    // signs out.
    push("sub");
    EXPECT_EQ(requests("/auth/refresh"), refreshes + 1);
    push("profiles");
    EXPECT_EQ(requests("/profiles"), profileLists + 1);
    EXPECT_TRUE(app.signedIn());
}

TEST_F(StateSocketTest, AReleaseMessageAsksForTheUpdatersCheck)
{
    AppState &app = startConnected();
    QSignalSpy due(&app, &AppState::releaseCheckDue);
    // app_update only raises releaseCheckDue, leaving the check itself to the updater.
    push("app_update");
    EXPECT_EQ(due.count(), 1);
}

TEST_F(StateSocketTest, EveryMessageIsPublishedAndMalformedOnesAreDropped)
{
    AppState &app = startConnected();
    QSignalSpy events(&app, &AppState::event);
    push("screen_kick", {{"token", "abc"}});
    ASSERT_EQ(events.count(), 1);
    EXPECT_EQ(events.at(0).at(0).toString(), "screen_kick");
    EXPECT_EQ(events.at(0).at(1).toJsonObject(), (QJsonObject{{"token", "abc"}}));

    // Each case sends one frame, and published says whether event must fire. data must be an
    // object or left out, the top level must be an object, and binary frames are read as UTF-8, so
    // the escaped letter passes while the lone 0xff byte is dropped.
    const struct {
        QByteArray message;
        bool binary;
        bool published;
    } cases[] = {
        {R"({"type":"news"})", false, true},
        {R"({"type":"news","data":[1]})", false, false},
        {R"({"type":"news","data":null})", false, false},
        {R"(["news"])", false, false},
        {"not json", false, false},
        {R"({"type":"caf\u00e9"})", true, true},
        {"{\"type\":\"\xff\"}", true, false},
    };
    for (const auto &c : cases) {
        events.clear();
        if (c.binary)
            realtime.pushBinary(c.message);
        else
            realtime.pushText(QString::fromUtf8(c.message));
        roundTrip();
        EXPECT_EQ(events.count(), c.published ? 1 : 0) << c.message.toStdString();
    }
    // Dropped messages neither close the socket nor change maintenance.
    EXPECT_TRUE(app.socketOpen());
    EXPECT_FALSE(app.inMaintenance());
}

TEST_F(StateSocketTest, AMessagePastWhatTheServiceSendsClosesTheSocket)
{
    AppState &app = startConnected();
    QSignalSpy events(&app, &AppState::event);
    // 2 << 20 is 2097152 letters, putting the frame over 2 MiB; it closes the socket and is never
    // published.
    realtime.pushText(R"({"type":"news","data":{"text":")" + QString(2 << 20, u'a') + R"("}})");
    ASSERT_TRUE(waitUntil([&] { return !app.socketOpen(); }));
    EXPECT_EQ(events.count(), 0);
}

TEST_F(StateSocketTest, SiteMessagesEnterAndLeaveMaintenance)
{
    AppState &app = startConnected();
    // maint 0 while not in maintenance changes nothing.
    push("site", {{"maint", 0}});
    EXPECT_FALSE(app.inMaintenance());
    const int refreshes = requests("/auth/refresh");

    push("site", {{"maint", 1}, {"t", "Bakım"}, {"m", "Birazdan döneriz"}});
    ASSERT_TRUE(app.inMaintenance());
    // While already in maintenance, a new site message does not replace the title and message
    // shown.
    push("site", {{"maint", 1}, {"t", "Other"}});
    EXPECT_EQ(app.maintTitle(), "Bakım");
    EXPECT_EQ(app.maintMessage(), "Birazdan döneriz");
    push("site", {{"maint", "1"}});
    push("site", {{"maint", 0}});
    EXPECT_FALSE(app.inMaintenance());
    // Leaving maintenance leaves no title set.
    EXPECT_FALSE(app.maintTitle());
    // Leaving synchronises at once, whatever the last sync.
    EXPECT_EQ(requests("/auth/refresh"), refreshes + 1);
}

TEST_F(StateSocketTest, MaintenanceReplyStartsTheProbeThatEndsIt)
{
    AppState &app = startConnected();
    // A maintenance answer to sync enters maintenance without signing out.
    service.setMaintenance(true, "Bakım", "Kısa bir ara");
    awaitTask(app.sync(true));
    ASSERT_TRUE(app.inMaintenance());
    EXPECT_EQ(app.maintTitle(), "Bakım");
    EXPECT_EQ(app.maintMessage(), "Kısa bir ara");
    EXPECT_TRUE(app.signedIn());

    // After 20 s in maintenance the state probes /app/version, and this first probe still finds
    // maintenance.
    clock.advance(20000);
    ASSERT_TRUE(waitUntil([&] { return requests("/app/version") == 1; }));
    settle();
    EXPECT_TRUE(app.inMaintenance());

    service.setMaintenance(false);
    const int refreshes = requests("/auth/refresh");
    // The probe that finds maintenance over leaves it and syncs at once.
    clock.advance(20000);
    ASSERT_TRUE(waitUntil([&] { return !app.inMaintenance(); }));
    EXPECT_TRUE(waitUntil([&] { return requests("/auth/refresh") == refreshes + 1; }));
    // Once out of maintenance no further probe goes out, so the count stays at 2.
    clock.advance(60000);
    settle();
    EXPECT_EQ(requests("/app/version"), 2);
}

TEST_F(StateSocketTest, PauseThenQuickResumeLeavesOneSocket)
{
    AppState &app = startConnected();
    AppLifecycle lifecycle;
    app.followLifecycle(&lifecycle);
    // Pausing closes the socket but keeps it wanted, so resuming opens a second connection.
    emit lifecycle.paused();
    EXPECT_FALSE(app.socketOpen());
    EXPECT_TRUE(app.rtWanted());
    emit lifecycle.resumed();
    ASSERT_TRUE(waitUntil([&] { return realtime.connectionCount() == 2 && app.socketOpen(); }));
    settle();
    // Over the next 63 s no extra /rt attempt starts, and at most one socket is ever open at a
    // time.
    const int attempts = sent("/rt");
    clock.advance(3000);
    settle();
    clock.advance(60000);
    settle();
    // Every attempt starts by asking for the address: no other attempt is on its way.
    EXPECT_EQ(sent("/rt"), attempts);
    EXPECT_TRUE(app.socketOpen());
    EXPECT_EQ(realtime.connectionCount(), 2);
    EXPECT_EQ(realtime.openCount(), 1);
}

TEST_F(StateSocketTest, AfterSignOutTheSocketStaysClosed)
{
    AppState &app = startConnected();
    const int attempts = requests("/rt");
    // After logout nothing asks for /rt again, even after 120 s of fake time.
    awaitTask(app.logout());
    EXPECT_FALSE(app.socketOpen());
    clock.advance(120000);
    settle();
    EXPECT_EQ(requests("/rt"), attempts);
    EXPECT_EQ(realtime.openCount(), 0);
}

TEST_F(StateSocketTest, SignOutDuringAnAttemptClosesItsNewSocket)
{
    // The /rt answer is held until logout has finished.
    service.holdNextAnswer("GET", "/rt");
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    service.releaseHeld();
    settle();
    // The attempt's address came for a session that is over: no socket is opened.
    EXPECT_EQ(realtime.connectionCount(), 0);
    EXPECT_FALSE(app.socketOpen());
}

TEST_F(StateSocketTest, AnAttemptOfThePreviousAccountLeavesTheSocketToTheNextOne)
{
    // The second account signs in with its own credentials and gets the socket served with
    // rt-token.
    service.addAccount("mert", "mert@example.com", "secret2");
    // The first account's attempt gets its address only once the next account signed in.
    ScriptedReply late = ScriptedReply::json(
        QJsonDocument(QJsonObject{{"ok", true}, {"ws", realtime.url()}, {"tok", "ayse-token"}}).toJson());
    late.holdAfter = 0;
    service.enqueue("GET", "/rt", late);
    AppState &app = startSignedIn();
    ASSERT_TRUE(waitUntil([&] { return service.heldCount() == 1; }));
    awaitTask(app.logout());
    awaitTask(app.login("mert", "secret2"));
    ASSERT_TRUE(waitUntil([&] { return app.socketOpen() && realtime.openCount() == 1; }));

    // The late attempt opens no socket of its own.
    service.releaseHeld();
    settle();
    roundTrip();
    EXPECT_EQ(realtime.connectionCount(), 1);
    EXPECT_TRUE(app.socketOpen());
    // The only socket is authenticated with rt-token from the second account's attempt, not with
    // the late answer's own token, and the dropped late answer counts no failure.
    EXPECT_EQ(QJsonDocument::fromJson(realtime.received(0).value(0).toUtf8()).object().value("auth"), "rt-token");
    EXPECT_EQ(app.rtFails(), 0);
}

} // namespace
} // namespace zelto::testing
