// The player gate: one opening at a time, the wait for the player that is closing, the stream
// slot with the take-over dialog, and the intro clip's place before the player.
#include "common/event_queue.h"
#include "player_fixture.h"
#include "screens/player/player_gate.h"
#include "screens/player/screen_busy_dialog.h"
#include "settings/translator.h"
#include "support/completion_signal.h"
#include "support/http_transport.h"
#include "ui/widgets/notices.h"

#include <QTest>
#include <stdexcept>

using namespace zelto;
using namespace zelto::testing;

namespace {

// The gate tests use fake engines, so no real playback starts.
class PlayerGateTest : public PlayerTest
{
protected:
    PlayerGateTest() : PlayerTest(true) {}

    // Both of the line's screens are held by other devices.
    void fillTheScreens()
    {
        // Two claims fill the line's two screens; the dialog later shows them as "Mehmet · Android
        // · Kanal D" and "Zeynep · WebTV".
        service.addScreenClaim({serviceLine, QStringLiteral("a1"), QStringLiteral("Mehmet"), QStringLiteral("android"),
                                QStringLiteral("Kanal D")});
        service.addScreenClaim(
            {serviceLine, QStringLiteral("b2"), QStringLiteral("Zeynep"), QStringLiteral("web"), {}});
    }

    static ScriptedReply noAnswer()
    {
        // A stalled reply never answers, so the request hangs until its own timeout.
        ScriptedReply hanging;
        hanging.stall = true;
        return hanging;
    }

    bool holdsASlot() const
    {
        // A slot counts as held when any claim carries this state's screenToken.
        const auto &claims = service.screenClaims();
        return std::any_of(claims.cbegin(), claims.cend(),
                           [&](const FakeService::ScreenClaim &claim) { return claim.token == state->screenToken(); });
    }

    // Opens the channel list from caller with the intro running until introEnded fires; returns
    // once the opening holds its slot.
    RunningTask<void> playHeldInTheIntro(QQuickItem *caller)
    {
        // The intro is always due and lasts until introEnded fires, which holds the opening after
        // its claim.
        PlayerGate::setIntro(
            {[](bool) { return true; }, [this](QObject *, bool) -> QCoro::Task<void> { co_await introEnded.wait(); }});
        RunningTask<void> attempt = play(channelList(), caller);
        // Returns only once the claim is made, so callers can test that the slot is given back.
        EXPECT_TRUE(waitFor([&] { return holdsASlot(); }));
        return attempt;
    }

    CompletionSignal introEnded;
};

// The expected lines map android, web, ios and tv to display names and leave windows as it is; an
// empty title drops its part, as in "Zeynep · WebTV".
TEST(ScreenBusyLines, NameTheProfileTheDeviceAndWhatPlays)
{
    const QList<BusyStream> streams{{"Mehmet", "android", "Kanal D"},
                                    {"Zeynep", "web", ""},
                                    {"Ali", "ios", "Dune"},
                                    {"Ece", "tv", "Haber"},
                                    {"Can", "windows", "X"}};
    EXPECT_EQ(busyStreamLines(streams), (QStringList{"Mehmet · Android · Kanal D", "Zeynep · WebTV",
                                                     "Ali · iPhone · Dune", "Ece · TV · Haber", "Can · windows · X"}));
}

TEST_F(PlayerGateTest, ASecondPressWhileOpeningOnlyShowsOpening)
{
    RunningTask<void> first = play(channelList());
    RunningTask<void> second = play(channelList(1));
    // The second press finishes at once without throwing and only shows "opening".
    EXPECT_NO_THROW(second.result());
    EXPECT_EQ(shownNotice(), L::t("opening"));
    ASSERT_TRUE(waitForPlayer());
    // The player shows the first press's channel, Kanal 1, not the second's.
    EXPECT_EQ(player()->zapping()->title(), "Kanal 1");
    EXPECT_TRUE(holdsASlot());

    RunningTask<void> whilePlaying = play(movie(TestMedia::get().longName()));
    EXPECT_NO_THROW(whilePlaying.result());
    clock.advance(PlayerGate::openingNoticeMs);
    // The second notice follows the first: it still shows after one openingNoticeMs and is gone
    // after two.
    EXPECT_EQ(shownNotice(), L::t("opening")); // the second notice follows the first
    clock.advance(PlayerGate::openingNoticeMs);
    EXPECT_EQ(shownNotice(), QString());
    // Only one engine was made, so neither later press built a player.
    EXPECT_EQ(enginesMade(), 1);
    // The first attempt's task ends only when its player closes.
    EXPECT_FALSE(first.finished());
}

TEST_F(PlayerGateTest, AllScreensInUseAskToWatchHereOrCancel)
{
    fillTheScreens();
    RunningTask<void> cancelled = play(channelList());
    ASSERT_TRUE(waitFor([&] { return screen().item("screenBusyDialog"); }));
    QStringList rows;
    for (QQuickItem *row : itemsNamed(screen().item("screenBusyDialog"), "screenBusyStream"))
        rows.append(row->property("text").toString());
    EXPECT_EQ(rows, (QStringList{"Mehmet · Android · Kanal D", "Zeynep · WebTV"}));
    // The lead text gets n = 2, the line's screen count.
    EXPECT_EQ(screen().item("screenBusyLead")->property("text").toString(), L::t("screens_now", {{"n", "2"}}));
    // The focus starts on "Watch here".
    EXPECT_EQ(screen().focusedName(), "screenBusyWatchHere");
    click("screenBusyCancel");
    EXPECT_NO_THROW(cancelled.result());
    EXPECT_EQ(player(), nullptr);
    // Cancelling leaves no claim behind and frees the gate.
    EXPECT_FALSE(holdsASlot());
    EXPECT_FALSE(PlayerGate::busy());

    RunningTask<void> takenOver = play(channelList());
    ASSERT_TRUE(waitFor([&] { return screen().item("screenBusyDialog"); }));
    click("screenBusyWatchHere");
    ASSERT_TRUE(waitForPlayer());
    EXPECT_TRUE(holdsASlot());
    const QList<RecordedRequest> claims = service.requestsTo("/screen");
    // The take-over claim is sent with force true.
    EXPECT_TRUE(claims.last().body.contains("\"force\":true"));
}

TEST_F(PlayerGateTest, AClaimThatTimesOutDoesNotStopPlayback)
{
    // The first claim hangs, so there is no player while it goes unanswered.
    service.enqueue("POST", "/screen", noAnswer());
    RunningTask<void> opened = play(channelList());
    ASSERT_TRUE(waitFor([&] { return service.requestsTo("/screen").size() == 1; }));
    EXPECT_EQ(player(), nullptr);
    // After 15 s of fake time the claim gives up, and the player opens anyway.
    clock.advance(15000);
    EXPECT_TRUE(waitForPlayer());
}

TEST_F(PlayerGateTest, AForcedClaimThatFailsEndsTheAttemptWithItsFailureAndFreesTheGate)
{
    fillTheScreens();
    RunningTask<void> attempt = play(channelList());
    ASSERT_TRUE(waitFor([&] { return screen().item("screenBusyDialog"); }));
    // Here it is the forced claim that hangs.
    service.enqueue("POST", "/screen", noAnswer());
    click("screenBusyWatchHere");
    ASSERT_TRUE(waitFor([&] { return service.requestsTo("/screen").size() == 2; }));
    clock.advance(15000);
    // The HttpTimeout comes out of the attempt's result, which waits at most bound.
    EXPECT_THROW(attempt.result(bound), HttpTimeout);
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(PlayerGate::busy());
}

TEST_F(PlayerGateTest, TheIntroPlaysBeforeThePlayerWhenDue)
{
    QList<bool> played;
    // The intro is due only for live streams and records the live flag it was given.
    PlayerGate::setIntro({[](bool live) { return live; },
                          [&](QObject *, bool live) -> QCoro::Task<void> {
                              played.append(live);
                              co_await introEnded.wait();
                          }});
    RunningTask<void> movieAttempt = play(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitForPlayer()); // not due for a movie here
    EXPECT_TRUE(played.isEmpty());
    player()->leave();
    ASSERT_TRUE(advanceUntil([&] { return movieAttempt.finished(); }));

    RunningTask<void> channelAttempt = play(channelList());
    ASSERT_TRUE(advanceUntil([&] { return !played.isEmpty(); })); // after the movie's player closed
    EXPECT_EQ(played, QList<bool>{true});
    // No player exists while the intro runs.
    EXPECT_EQ(player(), nullptr);
    introEnded.fire();
    ASSERT_TRUE(waitForPlayer());
    // The opening ends cleanly with its player, the record it was built from released once.
    player()->leave();
    EXPECT_TRUE(advanceUntil([&] { return channelAttempt.finished(); }));
    EXPECT_NO_THROW(channelAttempt.result());
}

TEST_F(PlayerGateTest, TheAttemptEndsWithoutAPlayerWhenTheCallerWentAwayDuringTheIntro)
{
    QQuickItem *caller = screen().item("caller");
    RunningTask<void> attempt = playHeldInTheIntro(caller);
    // The caller is deleted while the intro holds the opening.
    delete caller;
    introEnded.fire();
    EXPECT_NO_THROW(attempt.result());
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(PlayerGate::busy());
    EXPECT_TRUE(waitFor([&] { return !holdsASlot(); })); // the slot it claimed is given back
}

// An intro that fails, a context outside any navigator: the attempt ends without a player,
// and the slot it claimed is free again.
TEST_F(PlayerGateTest, AnAttemptThatEndsWithoutAPlayerGivesTheClaimedSlotBack)
{
    // co_return makes the lambda a coroutine, so the throw comes out through the task rather than
    // out of the call.
    PlayerGate::setIntro({[](bool) { return true; },
                          [](QObject *, bool) -> QCoro::Task<void> {
                              throw std::runtime_error("the intro clip is missing");
                              co_return;
                          }});
    RunningTask<void> introFailed = play(channelList());
    // The intro's failure becomes the attempt's failure.
    EXPECT_THROW(introFailed.result(), std::runtime_error);
    EXPECT_TRUE(waitFor([&] { return !holdsASlot(); })) << "the intro failed";
    // From here on the intro is never due.
    PlayerGate::setIntro({[](bool) { return false; }, {}});

    // A plain QObject that sits under no navigator.
    QObject outsideTheApp;
    RunningTask<void> noNavigator = play(channelList(), &outsideTheApp);
    EXPECT_NO_THROW(noNavigator.result());
    EXPECT_TRUE(waitFor([&] { return !holdsASlot(); })) << "no navigator";
    EXPECT_EQ(player(), nullptr);
    EXPECT_FALSE(PlayerGate::busy());
}

TEST_F(PlayerGateTest, TheNextOpeningWaitsUntilTheClosingPlayerHasReleasedItsSlot)
{
    RunningTask<void> first = play(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitForPlayer());
    player()->leave();
    ASSERT_TRUE(waitFor([&] { return first.finished(); }));

    // Stays empty until the builder runs.
    std::optional<bool> slotHeldWhenBuilt;
    RunningTask<void> next(PlayerGate::open(home(), [&] {
        slotHeldWhenBuilt = holdsASlot();
        return channelList();
    }));
    // drainEventQueue runs the pending events without moving fake time on.
    drainEventQueue();
    // An empty optional reads as false, so this holds only while the builder has not run yet.
    EXPECT_FALSE(slotHeldWhenBuilt); // the old player is still stopping
    ASSERT_TRUE(advanceUntil([&] { return slotHeldWhenBuilt.has_value(); }, 50));
    // By the time the builder ran, the old player's slot had been released.
    EXPECT_FALSE(*slotHeldWhenBuilt);
    EXPECT_TRUE(waitForPlayer());
}

// An attempt that ended without a player gives its slot back; the next opening claims only once
// that release was answered, so that the release cannot overtake the new claim.
TEST_F(PlayerGateTest, TheNextOpeningClaimsOnlyOnceTheGatesOwnReleaseWasAnswered)
{
    QQuickItem *caller = screen().item("caller");
    RunningTask<void> attempt = playHeldInTheIntro(caller);
    // Holds back the answer to the next /screen call, which is the gate's release.
    service.holdNextAnswer("POST", "/screen");
    delete caller;
    introEnded.fire();
    EXPECT_NO_THROW(attempt.result());
    ASSERT_TRUE(waitFor([&] { return service.heldCount() == 1; })); // the release, unanswered
    PlayerGate::setIntro({[](bool) { return false; }, {}});

    // Counts /screen calls before the next opening, so its claim can be counted.
    const int slotCalls = sent("/screen");
    RunningTask<void> next = play(channelList());
    drainEventQueue();
    // No claim may go out while the release is still unanswered.
    EXPECT_EQ(sent("/screen"), slotCalls) << "claimed before the release's answer";
    service.releaseHeld();
    ASSERT_TRUE(waitForPlayer());
    // Exactly one claim follows once the release is answered.
    EXPECT_EQ(sent("/screen"), slotCalls + 1);
    EXPECT_TRUE(holdsASlot());
}

TEST_F(PlayerGateTest, AHangingReleaseHoldsTheNextOpeningForThePlayersOwnBound)
{
    RunningTask<void> first = play(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitForPlayer());
    service.enqueue("POST", "/screen", noAnswer());
    // Fake time at the close, to measure how long the next opening is held.
    const qint64 closedAt = clock.monotonicMs();
    player()->leave();
    ASSERT_TRUE(waitFor([&] { return first.finished(); }));

    bool built = false;
    RunningTask<void> next(PlayerGate::open(home(), [&] {
        built = true;
        return channelList();
    }));
    ASSERT_TRUE(advanceUntil([&] { return built; }, 100));
    // 300 ms after the engine stopped, then 3 s for the release.
    EXPECT_GE(clock.monotonicMs() - closedAt, 3300);
    EXPECT_TRUE(waitForPlayer());
    clock.advance(15'000); // the release that never got its answer times out
}

TEST_F(PlayerGateTest, AClosingThatNeverEndsHoldsTheNextOpeningAtMostFourSeconds)
{
    // A closing signal that is never fired.
    PlayerGate::setClosing(std::make_shared<CompletionSignal>());
    bool built = false;
    RunningTask<void> next(PlayerGate::open(home(), [&] {
        built = true;
        return channelList();
    }));
    // Checks the closingWaitMs boundary: the builder has not run one millisecond before it and
    // runs once it is reached.
    clock.advance(PlayerGate::closingWaitMs - 1);
    drainEventQueue();
    EXPECT_FALSE(built);
    clock.advance(1);
    EXPECT_TRUE(waitFor([&] { return built; }));
    EXPECT_TRUE(waitForPlayer());
}

} // namespace

namespace {

// Runs once per language code.
class ScreenBusyDialogLanguagesTest : public PlayerGateTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(ScreenBusyDialogLanguagesTest, Photographed)
{
    const QString language = QString::fromLatin1(GetParam());
    // The translator goes on the screen's QML engine so that the dialog's texts follow L::setLang.
    I18nTranslator::install(&screen().engine());
    L::setLang(language);
    fillTheScreens();
    RunningTask<void> attempt = play(channelList());
    ASSERT_TRUE(waitFor([&] { return screen().item("screenBusyDialog"); }));
    ASSERT_TRUE(waitForFocus("screenBusyWatchHere"));
    saveScreenshot("screen_busy_dialog_" + language);
    click("screenBusyCancel");
    EXPECT_NO_THROW(attempt.result());
}

// Four languages, each saving its own screenshot named after its code.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenBusyDialogLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
