// A player whose stream fails or whose slot goes: the engine fallback, the error panel and its
// ways out, the slow-stream notice, the slot's heartbeat and a take-over.
#include "player_controls_fixture.h"
#include "settings/settings.h"

#include <QPointer>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Traces the automatic fallback. A failing first preset is replaced only once swapPauseMs of fake
// time has passed, and the replacement reopens the film at its place. When that one fails as well,
// the error panel shows instead of a third automatic swap.
TEST_F(PlayerControlsTest, AFailingPresetHandsOverOnceThenTheErrorPanelOffersTheOthers)
{
    const QPointer<FakeEngine> first = open(movie(TestMedia::get().longName()));
    EXPECT_EQ(first->kind(), EngineKind::zelto);
    // The film is moved to 12 minutes so that openedAt on the second engine can show that the
    // place is carried across the swap.
    first->moveTo(12 * minute);
    first->failToStart();
    // One millisecond short of the pause no new engine may exist yet; the following advance of 1
    // crosses the boundary exactly.
    clock.advance(PlayerScreenState::swapPauseMs - 1);
    EXPECT_EQ(enginesMade(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(shownNotice(), "ZeltoPlayer could not open the stream, trying ZeltoPlayer Compatible…");
    FakeEngine *second = fakeEngine();
    EXPECT_EQ(second->kind(), EngineKind::zeltoSoft);
    EXPECT_EQ(second->opened, QStringList{media.url(TestMedia::get().longName())});
    EXPECT_EQ(second->openedAt, 12 * minute);
    // The QPointer turns null once the first fake has been deleted, so either a null pointer or
    // disposed() counts as the old engine being let go.
    EXPECT_TRUE(!first || first->disposed());

    second->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    // The offered list leaves out the compatible preset that failed last but still offers
    // ZeltoPlayer, which failed first.
    EXPECT_EQ(player()->session()->otherEngines(),
              (QStringList{"ZeltoPlayer", "ZeltoPlayer Cinema", "ZeltoPlayer Zero delay (beta)"}));
    EXPECT_TRUE(waitForFocus("errorRetry"));
    // While the panel shows, the failed attempt no longer counts as loading.
    EXPECT_FALSE(player()->session()->loading());
    saveScreenshot("player_error_panel");

    // errorEngine1 is the second pill, Cinema in the order checked above; a preset chosen on the
    // panel also waits swapPauseMs before its engine is made.
    click("errorEngine1");
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 3; }));
    EXPECT_EQ(fakeEngine()->kind(), EngineKind::zeltoCinema);
    EXPECT_FALSE(player()->session()->error());
}

// The keys stay with the error panel while it shows, also once the controls would hide, and
// come back to it when the next attempt fails too.
TEST_F(PlayerControlsTest, TheErrorPanelKeepsTheKeysWhileItShows)
{
    open(channelList())->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));

    // A full hideAfterMs would hide the controls, but the focus must stay on the panel's retry
    // pill.
    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_EQ(screen().focusedName(), "errorRetry");
    // Right moves from retry to the first preset pill.
    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), "errorEngine0");
    screen().click(Qt::Key_Return); // the first preset offered, ZeltoPlayer
    // advanceUntil steps fake time in 50 ms steps, so the swap pause elapses while the condition
    // is polled.
    ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 3 && !fakeEngine()->opened.isEmpty(); }, 50));
    EXPECT_EQ(fakeEngine()->kind(), EngineKind::zelto);

    // It fails, hands over to the compatible preset by itself, and that fails too.
    fakeEngine()->failToStart();
    // The fourth engine is the automatic fallback from the preset picked by hand.
    ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 4 && !fakeEngine()->opened.isEmpty(); }, 50));
    // Letting the controls hide first shows that the keys come back to the panel even when nothing
    // else is on screen.
    clock.advance(PlayerScreenState::hideAfterMs);
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));
    clock.advance(PlayerScreenState::hideAfterMs);
    screen().click(Qt::Key_Down);
    // Down may land on any of the panel's pills; on failure the message prints where the focus
    // went instead.
    EXPECT_TRUE(screen().focusedName().startsWith("error")) << screen().focusedName().toStdString();
}

// The error panel's way out, taken with the keys once the controls have hidden: "retry" for a
// channel and for a film with its place kept, and a preset pill, whose pills are made anew for
// the new engine. Once the stream plays, OK shows the controls and opens nothing again.
struct PanelWayOut {
    // Used as the test name's suffix by the instantiation lambda and as the printed parameter by
    // PrintTo.
    const char *name;
    // True opens the film at place; false opens the channel list.
    bool film;
    // True moves Right to the first preset pill before pressing Return; false presses Return on
    // retry.
    bool presetPill;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const PanelWayOut &way, std::ostream *out)
{
    *out << way.name;
}

class ErrorPanelWayOutTest : public PlayerControlsTest, public ::testing::WithParamInterface<PanelWayOut>
{
};

TEST_P(ErrorPanelWayOutTest, OnceThePanelsChoicePlaysOkShowsTheControlsAndOpensNothing)
{
    const PanelWayOut &way = GetParam();
    // Milliseconds into the film: 34 s.
    const qint64 place = 34'000;
    open(way.film ? movie(TestMedia::get().longName(), place) : channelList())->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    fakeEngine()->failToStart(); // each preset fails once on this stream, then plays
    ASSERT_TRUE(waitForFocus("errorRetry"));
    clock.advance(PlayerScreenState::hideAfterMs);
    // Precondition: the controls are hidden, so the Return below can only reach the panel.
    ASSERT_FALSE(player()->controls()->visible());

    if (way.presetPill) {
        screen().click(Qt::Key_Right);
        ASSERT_EQ(screen().focusedName(), "errorEngine0");
    }
    screen().click(Qt::Key_Return);
    // A pill makes a third engine after the swap pause, while retry reuses the second engine and
    // opens on it again, which brings its opened list to 2.
    if (way.presetPill)
        ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 3 && !fakeEngine()->opened.isEmpty(); }, 50));
    else
        ASSERT_TRUE(waitFor([&] { return fakeEngine()->opened.size() == 2; }));
    FakeEngine *engine = fakeEngine();
    // The film reopens at 34'000, while a channel opens with no position.
    EXPECT_EQ(engine->openedAt, way.film ? std::optional<qint64>(place) : std::nullopt);
    engine->startPlaying(way.film ? place : 1'000, way.film ? 100 * minute : 0);
    ASSERT_FALSE(shown("playerError"));
    // Once the stream plays, the panel is gone and the keys must be back with the player item.
    EXPECT_TRUE(waitForFocus("player")) << "the keys are with " << screen().focusedName().toStdString();

    // Counts the opens before OK, so that OK can be shown to open nothing more.
    const qsizetype opened = engine->opened.size();
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(player()->controls()->visible());
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    // The controls take the focus after focusControlsAfterMs: the seek bar for a film, the play
    // button for a channel.
    EXPECT_TRUE(waitForFocus(way.film ? "seekBar" : "controlsPlay"));
    EXPECT_EQ(engine->opened.size(), opened);
    EXPECT_TRUE(engine->seeks.isEmpty());
    EXPECT_TRUE(engine->playing());
    // Retry keeps engine 2; a pill adds engine 3.
    EXPECT_EQ(enginesMade(), way.presetPill ? 3 : 2);
}

// The lambda turns each case's name into the suffix, e.g.
// WaysOut/ErrorPanelWayOutTest.OnceThePanelsChoicePlaysOkShowsTheControlsAndOpensNothing/retryOnAChannel.
INSTANTIATE_TEST_SUITE_P(WaysOut, ErrorPanelWayOutTest,
                         ::testing::Values(PanelWayOut{"retryOnAChannel", false, false},
                                           PanelWayOut{"retryOnAFilmWithItsPlace", true, false},
                                           PanelWayOut{"presetPillOnAChannel", false, true}),
                         [](const ::testing::TestParamInfo<PanelWayOut> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerControlsTest, WithoutFallbackTheFirstFailureShowsTheErrorPanelAndRetryOpensAgain)
{
    // With automatic fallback off, the first failure goes straight to the panel and no second
    // engine is made.
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList());
    engine->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    EXPECT_EQ(enginesMade(), 1);
    // handleKey returns false because the player does not take Up while the panel shows.
    EXPECT_FALSE(player()->handleKey(Qt::Key_Up, false)); // the panel's pills have the arrows

    click("errorRetry");
    // Retry opens on the same engine again, so it is opened twice and no new engine is made.
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerError"));
}

TEST_F(PlayerControlsTest, ASlowStreamShowsItsNoticeAfterNineSeconds)
{
    FakeEngine *engine = open(channelList());
    EXPECT_TRUE(shown("playerLoading"));
    // Checks the slowAfterMs boundary: no notice one millisecond before it, a notice exactly at
    // it.
    clock.advance(PlayerScreenState::slowAfterMs - 1);
    EXPECT_FALSE(shown("slowNotice"));
    clock.advance(1);
    ASSERT_TRUE(shown("slowNotice"));
    // The slow text names the preset in use.
    EXPECT_TRUE(player()->session()->slowText().contains("(now: ZeltoPlayer)"));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerLoading"));
    EXPECT_FALSE(player()->session()->slow());
}

TEST_F(PlayerControlsTest, AHeartbeatRefusedClosesThePlayerWithScreenTaken)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    clock.advance(PlayerScreenState::beatEveryMs);
    // Two /screen requests: the claim made on opening and the first heartbeat after beatEveryMs.
    ASSERT_TRUE(waitFor([&] { return service.requestsTo("/screen").size() == 2; }));
    EXPECT_TRUE(player());
    // The next heartbeat gets a 409 with ok false, and the notice below takes its screen count, 3,
    // from this reply.
    service.enqueue("POST", "/screen", ScriptedReply::json(R"({"ok":false,"busy":[],"screens":3})", 409));
    clock.advance(PlayerScreenState::beatEveryMs);
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(shownNotice(), "Another profile started watching. You have 3 screen(s) at once.");
}

TEST_F(PlayerControlsTest, ATakeOverMessageForThisDeviceClosesThePlayer)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    // A kick carrying another device's token is ignored; only one with this state's screenToken
    // closes the player.
    emit state->event("screen_kick", QJsonObject{{"token", "someoneelse00000000000000"}});
    EXPECT_TRUE(player());
    emit state->event("screen_kick", QJsonObject{{"token", state->screenToken()}});
    EXPECT_TRUE(closedAndGone());
    // The 2 matches the fixture's line of two screens.
    EXPECT_EQ(shownNotice(), "Another profile started watching. You have 2 screen(s) at once.");
}

} // namespace
