/*
 * Exercises AppState's screen-slot calls against the fake service of the StateTest fixture: the
 * locally kept screen token, claiming, beating and releasing a slot, the ScreenBusy error when the
 * slots are full, and the cases where nothing is sent. Each test starts the state in the mode it
 * needs before calling it: plain start, signed in, or watching the fixture's profile. It also
 * covers the deferred changed signal from touch and heat requests made as a guest.
 */
#include "state_fixture.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace zelto::testing {
namespace {

class StateSlotsTest : public StateTest
{
protected:
    // Every test gets one profile, and its id is what startWatching enters.
    StateSlotsTest() { profile = addProfile("Ayşe"); }
    qint64 profile = 0;
};

TEST_F(StateSlotsTest, ScreenTokenIsMadeOnceAndDamagedOnesAreReplaced)
{
    AppState &app = start();
    // A valid token is exactly 24 lowercase hex characters; screenToken stores it under scr_tok
    // and returns the same value on later calls.
    const QRegularExpression shape("^[a-f0-9]{24}$");
    const QString made = app.screenToken();
    EXPECT_TRUE(shape.match(made).hasMatch());
    EXPECT_EQ(prefs->getString("scr_tok"), made);
    EXPECT_EQ(app.screenToken(), made);

    // Both stored values break the shape, one by using uppercase and one by being 23 characters
    // long, so each must be thrown away and a fresh token written back.
    for (const QString &damaged : {QString("ABCDEF0123456789ABCDEF01"), QString("abcdef0123456789abcdef0")}) {
        awaitTask(prefs->setString("scr_tok", damaged));
        const QString replaced = app.screenToken();
        EXPECT_TRUE(shape.match(replaced).hasMatch()) << damaged.toStdString();
        EXPECT_NE(replaced, made);
        EXPECT_EQ(prefs->getString("scr_tok"), replaced);
    }
}

TEST_F(StateSlotsTest, ClaimBeatAndReleaseHoldTheSlot)
{
    AppState &app = startWatching(profile);
    awaitTask(app.claimScreen("Film"));
    ASSERT_EQ(service.screenClaims().size(), 1);
    EXPECT_EQ(service.screenClaims().first().token, app.screenToken());
    EXPECT_EQ(service.screenClaims().first().title, "Film");
    EXPECT_EQ(service.screenClaims().first().device, "windows");
    awaitTask(app.beatScreen("Film"));
    EXPECT_EQ(service.screenClaims().size(), 1);
    awaitTask(app.releaseScreen());
    EXPECT_TRUE(service.screenClaims().isEmpty());
}

TEST_F(StateSlotsTest, FullSlotsRaiseScreenBusyAndAForcedClaimTakesOne)
{
    // Two claims by other devices fill the slots, so a plain claim must fail with ScreenBusy
    // carrying the count 2 and those streams in the order they were added.
    service.addScreenClaim({serviceLine, "other-1", "Mert", "android", "Maç"});
    service.addScreenClaim({serviceLine, "other-2", "Ece", "tv", "Dizi"});
    AppState &app = startWatching(profile);
    try {
        awaitTask(app.claimScreen("Film"));
        FAIL() << "a claim over full slots went through";
    } catch (const ScreenBusy &busy) {
        EXPECT_EQ(busy.screens, 2);
        EXPECT_EQ(busy.busy, (QList<BusyStream>{{"Mert", "android", "Maç"}, {"Ece", "tv", "Dizi"}}));
    }
    QSignalSpy kicked(&service, &FakeService::screenKicked);
    // Passing true forces the claim, which makes the service kick exactly one of the other
    // streams.
    awaitTask(app.claimScreen("Film", true));
    EXPECT_EQ(kicked.count(), 1);
}

TEST_F(StateSlotsTest, WithoutAProfileTokenOrInGuestModeNothingIsSent)
{
    // Signed in with no profile entered, and then as a guest after logout, every slot call returns
    // without a request, so /screen is never hit.
    AppState &app = startSignedIn();
    awaitTask(app.claimScreen("Film"));
    awaitTask(app.beatScreen("Film"));
    awaitTask(app.releaseScreen());
    awaitTask(app.logout());
    awaitTask(app.startWithLine(xtreamFields("http://127.0.0.1:9")));
    ASSERT_TRUE(app.guest());
    awaitTask(app.claimScreen("Film"));
    awaitTask(app.releaseScreen());
    EXPECT_EQ(requests("/screen"), 0);
}

TEST_F(StateSlotsTest, ReleaseThatGetsNoAnswerEndsQuietly)
{
    AppState &app = startWatching(profile);
    // The stalled reply never answers; after 25 seconds of fake time the release has to finish
    // without throwing.
    ScriptedReply silent;
    silent.stall = true;
    service.enqueue("POST", "/screen", silent);
    RunningTask<void> release(app.releaseScreen());
    ASSERT_TRUE(waitUntil([&] { return requests("/screen") == 1; }));
    clock.advance(25000);
    EXPECT_NO_THROW(release.result());
}

TEST_F(StateSlotsTest, TouchTellsListenersAfterTheCallerReturned)
{
    AppState &app = start();
    QSignalSpy changed(&app, &AppState::changed);
    // changed must not fire inside touch itself, only from the event loop once the caller has
    // returned.
    app.touch();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(waitUntil([&] { return changed.count() == 1; }));
}

TEST_F(StateSlotsTest, HeatGoesOutAlsoForAGuest)
{
    // A guest still gets the heat data for item 5, and the progress it adds still reaches the
    // service.
    service.setHeat("movie", 5, {{"base", "http://img/"}, {"th", QJsonArray()}, {"heat", QJsonArray{1, 2}}});
    AppState &app = start();
    awaitTask(app.startWithLine(xtreamFields("http://127.0.0.1:9")));
    const std::optional<QJsonObject> heat = awaitTask(app.vodHeat("movie", 5, "127.0.0.1"));
    ASSERT_TRUE(heat);
    EXPECT_EQ(heat->value("heat").toArray().size(), 2);
    app.vodHeatAdd({{"kind", "movie"}, {"id", 5}, {"p", 40}});
    EXPECT_TRUE(waitUntil([&] { return service.heatPosts().size() == 1; }));
}

} // namespace
} // namespace zelto::testing
