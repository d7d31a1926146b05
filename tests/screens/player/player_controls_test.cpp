// The player over fake engines, whose playback the test sets: the key seek, the controls'
// visibility, back, zapping, the engine fallback and the error panel, settings changes, the
// slot's heartbeat and take-over, position saves, the lifecycle, the outside player, the end
// credits and the next-episode countdown.
#include "player_fixture.h"
#include "screens/player/player_gate.h"
#include "settings/settings.h"
#include "settings/translator.h"
#include "ui/navigator/navigator.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QQmlComponent>
#include <QStyleHints>
#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

constexpr qint64 minute = 60'000;

class PlayerControlsTest : public PlayerTest
{
protected:
    PlayerControlsTest() : PlayerTest(true) {}

    // Opens screen and waits until its fake engine was asked to open it. After a close, fake
    // time moves on while the closed player stops.
    FakeEngine *open(PlayerScreen screen, bool afterAClose = false)
    {
        const int before = enginesMade();
        attempt.emplace(play(std::move(screen)));
        const auto opened = [this, before] { return enginesMade() > before && !fakeEngine()->opened.isEmpty(); };
        EXPECT_TRUE(afterAClose ? advanceUntil(opened, 50) : waitFor(opened));
        EXPECT_TRUE(waitForFocus("player"));
        return fakeEngine();
    }

    QQuickItem *shown(const char *name)
    {
        QQuickItem *item = screen().item(name);
        return item && item->isVisible() ? item : nullptr;
    }

    bool closedAndGone()
    {
        return advanceUntil([this] { return attempt && attempt->finished(); });
    }

    QJsonObject positionEntry(const QString &key) const
    {
        return state->data().value("pp_pos_" + state->linePart()).toObject().value(key).toObject();
    }

    std::optional<RunningTask<void>> attempt;
};

class PlayerOnTvTest : public PlayerControlsTest
{
protected:
    PlayerOnTvTest() { setTv(true); }
};

TEST_F(PlayerControlsTest, KeyPressesAddUpIntoOneSeekAfterTheLastPress)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(5'000, 10 * minute);

    screen().press(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().release(Qt::Key_Right);
    EXPECT_TRUE(player()->seeking());
    EXPECT_EQ(player()->pendingSeek(), 35'000);
    clock.advance(PlayerScreenState::seekAfterMs - 1);
    EXPECT_TRUE(engine->seeks.isEmpty());
    clock.advance(1);
    EXPECT_EQ(engine->seeks, QList<qint64>{35'000});
    EXPECT_FALSE(player()->seeking());

    engine->moveTo(5'000);
    screen().click(Qt::Key_Left);
    EXPECT_EQ(player()->pendingSeek(), 0); // never before the start
    clock.advance(PlayerScreenState::seekAfterMs);
    engine->moveTo(10 * minute - 5'000);
    screen().click(Qt::Key_Right);
    EXPECT_EQ(player()->pendingSeek(), 10 * minute - 2'000); // never past 2 s before the end
}

TEST_F(PlayerControlsTest, TheControlsHideWhilePlayingButStayWhilePausedOrSeeking)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    EXPECT_TRUE(player()->controlsVisible());
    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_FALSE(player()->controlsVisible());

    screen().click(Qt::Key_Down);
    EXPECT_TRUE(player()->controlsVisible());
    screen().click(Qt::Key_Space); // OK with the controls up pauses
    EXPECT_FALSE(engine->playing());
    clock.advance(2 * PlayerScreenState::hideAfterMs);
    EXPECT_TRUE(player()->controlsVisible());

    screen().click(Qt::Key_MediaPlay);
    screen().click(Qt::Key_Right);
    clock.advance(PlayerScreenState::seekAfterMs - 10);
    clock.advance(PlayerScreenState::hideAfterMs - PlayerScreenState::seekAfterMs + 10);
    EXPECT_TRUE(player()->controlsVisible()); // the seek poked them again
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_FALSE(player()->controlsVisible());
}

TEST_F(PlayerControlsTest, ATapShowsOrHidesTheControlsAndADoubleTapBesideTheMiddleJumps)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    const int doubleTapMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    player()->tapped(0.5);
    clock.advance(doubleTapMs - 1);
    EXPECT_TRUE(player()->controlsVisible()); // a second tap may still come
    clock.advance(1);
    EXPECT_FALSE(player()->controlsVisible());
    player()->tapped(0.5);
    clock.advance(doubleTapMs);
    EXPECT_TRUE(player()->controlsVisible());

    player()->tapped(0.9);
    player()->tapped(0.9);
    EXPECT_EQ(engine->seeks, QList<qint64>{70'000});
    player()->tapped(0.5);
    player()->tapped(0.5); // in the middle: nothing
    clock.advance(doubleTapMs);
    EXPECT_TRUE(player()->controlsVisible()); // a double tap is no single tap
    EXPECT_EQ(engine->seeks.size(), 1);
}

TEST_F(PlayerControlsTest, ATapOnALiveChannelShowsOrHidesTheControlsAtOnce)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    player()->tapped(0.1);
    EXPECT_FALSE(player()->controlsVisible());
    player()->tapped(0.1);
    EXPECT_TRUE(player()->controlsVisible());
    EXPECT_TRUE(engine->seeks.isEmpty());
}

TEST_F(PlayerControlsTest, OnADesktopBackFirstDropsAPendingSeekThenLeaves)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Escape);
    EXPECT_FALSE(player()->seeking());
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_TRUE(engine->seeks.isEmpty());
    ASSERT_TRUE(player());

    screen().click(Qt::Key_Escape);
    EXPECT_TRUE(closedAndGone());
    EXPECT_GE(engine->stops, 1);
    EXPECT_TRUE(screen().waitForFocus("homeTile"));
}

TEST_F(PlayerOnTvTest, OnATelevisionBackOpensTheChannelListThenTheCategoriesThenLeaves)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(player()->channelListOpen());
    EXPECT_FALSE(player()->controlsVisible());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(player()->categoryListOpen());
    EXPECT_FALSE(player()->channelListOpen());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(closedAndGone());
}

TEST_F(PlayerOnTvTest, OnATelevisionBackHidesTheControlsOfAPlayingMovieBeforeLeaving)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    screen().click(Qt::Key_Back);
    EXPECT_FALSE(player()->controlsVisible());
    EXPECT_TRUE(player());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(closedAndGone());
}

TEST_F(PlayerOnTvTest, OnATelevisionTheCreditsPillTakesTheFocusAndGivesItBack)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(40 * minute, 45 * minute);
    clock.advance(PlayerScreenState::hideAfterMs);
    engine->moveTo(44 * minute);
    EXPECT_TRUE(waitForFocus("outro"));
    engine->moveTo(40 * minute); // back before the credits
    EXPECT_TRUE(waitForFocus("player"));
}

TEST_F(PlayerOnTvTest, OkPressesTheFocusedCreditsPillWhileTheControlsAreHidden)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(40 * minute, 45 * minute);
    clock.advance(PlayerScreenState::hideAfterMs);
    ASSERT_FALSE(player()->controlsVisible());
    engine->moveTo(44 * minute);
    ASSERT_TRUE(waitForFocus("outro"));
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(state->outroOf("99"), 60);
    EXPECT_TRUE(waitFor([&] { return nextOpenings == 1; }));
}

TEST_F(PlayerControlsTest, ZappingWrapsAndOpensOnlyTheChannelTheViewerStopsAt)
{
    FakeEngine *engine = open(channelList(2));
    engine->startPlaying(1'000, 0);
    EXPECT_EQ(player()->channelNumber(), 3);

    screen().click(Qt::Key_Up); // past the last channel to the first
    EXPECT_EQ(player()->channelNumber(), 1);
    EXPECT_EQ(player()->title(), "Kanal 1");
    for (int press = 0; press < 4; ++press) {
        clock.advance(100);
        screen().click(Qt::Key_ChannelUp);
    }
    EXPECT_EQ(player()->channelNumber(), 2);
    clock.advance(PlayerScreenState::zapAfterMs - 1);
    EXPECT_EQ(engine->opened.size(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    EXPECT_EQ(engine->opened.last(), media.url(TestMedia::get().hlsName()));

    screen().click(Qt::Key_Down);
    screen().click(Qt::Key_Down); // before the first channel to the last
    EXPECT_EQ(player()->channelNumber(), 3);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 3; }));
    EXPECT_EQ(engine->opened.last(), media.url(TestMedia::get().patternName()));
}

TEST_F(PlayerControlsTest, AFailingPresetHandsOverOnceThenTheErrorPanelOffersTheOthers)
{
    const QPointer<FakeEngine> first = open(movie(TestMedia::get().longName()));
    EXPECT_EQ(first->kind(), EngineKind::zelto);
    first->moveTo(12 * minute);
    first->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs - 1);
    EXPECT_EQ(enginesMade(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(shownNotice(), "ZeltoPlayer could not open the stream, trying ZeltoPlayer Compatible…");
    FakeEngine *second = fakeEngine();
    EXPECT_EQ(second->kind(), EngineKind::zeltoSoft);
    EXPECT_EQ(second->opened, QStringList{media.url(TestMedia::get().longName())});
    EXPECT_EQ(second->openedAt, 12 * minute);
    EXPECT_TRUE(!first || first->disposed());

    second->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    EXPECT_EQ(player()->otherEngines(),
              (QStringList{"ZeltoPlayer", "ZeltoPlayer Cinema", "ZeltoPlayer Zero delay (beta)"}));
    EXPECT_TRUE(waitForFocus("errorRetry"));
    EXPECT_FALSE(player()->loading());
    saveScreenshot("player_error_panel");

    click("errorEngine1");
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 3; }));
    EXPECT_EQ(fakeEngine()->kind(), EngineKind::zeltoCinema);
    EXPECT_FALSE(player()->error());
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

    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_EQ(screen().focusedName(), "errorRetry");
    screen().click(Qt::Key_Right);
    EXPECT_EQ(screen().focusedName(), "errorEngine0");
    screen().click(Qt::Key_Return); // the first preset offered, ZeltoPlayer
    ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 3 && !fakeEngine()->opened.isEmpty(); }, 50));
    EXPECT_EQ(fakeEngine()->kind(), EngineKind::zelto);

    // It fails, hands over to the compatible preset by itself, and that fails too.
    fakeEngine()->failToStart();
    ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 4 && !fakeEngine()->opened.isEmpty(); }, 50));
    clock.advance(PlayerScreenState::hideAfterMs);
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));
    clock.advance(PlayerScreenState::hideAfterMs);
    screen().click(Qt::Key_Down);
    EXPECT_TRUE(screen().focusedName().startsWith("error")) << screen().focusedName().toStdString();
}

// The error panel's way out, taken with the keys once the controls have hidden: "retry" for a
// channel and for a film with its place kept, and a preset pill, whose pills are made anew for
// the new engine. Once the stream plays, OK shows the controls and opens nothing again.
struct PanelWayOut {
    const char *name;
    bool film;
    bool presetPill;
};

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
    const qint64 place = 34'000;
    open(way.film ? movie(TestMedia::get().longName(), place) : channelList())->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    fakeEngine()->failToStart(); // each preset fails once on this stream, then plays
    ASSERT_TRUE(waitForFocus("errorRetry"));
    clock.advance(PlayerScreenState::hideAfterMs);
    ASSERT_FALSE(player()->controlsVisible());

    if (way.presetPill) {
        screen().click(Qt::Key_Right);
        ASSERT_EQ(screen().focusedName(), "errorEngine0");
    }
    screen().click(Qt::Key_Return);
    if (way.presetPill)
        ASSERT_TRUE(advanceUntil([&] { return enginesMade() == 3 && !fakeEngine()->opened.isEmpty(); }, 50));
    else
        ASSERT_TRUE(waitFor([&] { return fakeEngine()->opened.size() == 2; }));
    FakeEngine *engine = fakeEngine();
    EXPECT_EQ(engine->openedAt, way.film ? std::optional<qint64>(place) : std::nullopt);
    engine->startPlaying(way.film ? place : 1'000, way.film ? 100 * minute : 0);
    ASSERT_FALSE(shown("playerError"));
    EXPECT_TRUE(waitForFocus("player")) << "the keys are with " << screen().focusedName().toStdString();

    const qsizetype opened = engine->opened.size();
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(player()->controlsVisible());
    clock.advance(PlayerScreenState::focusControlsAfterMs);
    EXPECT_TRUE(waitForFocus(way.film ? "seekBar" : "controlsPlay"));
    EXPECT_EQ(engine->opened.size(), opened);
    EXPECT_TRUE(engine->seeks.isEmpty());
    EXPECT_TRUE(engine->playing());
    EXPECT_EQ(enginesMade(), way.presetPill ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, ErrorPanelWayOutTest,
                         ::testing::Values(PanelWayOut{"retryOnAChannel", false, false},
                                           PanelWayOut{"retryOnAFilmWithItsPlace", true, false},
                                           PanelWayOut{"presetPillOnAChannel", false, true}),
                         [](const ::testing::TestParamInfo<PanelWayOut> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlayerControlsTest, WithoutFallbackTheFirstFailureShowsTheErrorPanelAndRetryOpensAgain)
{
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList());
    engine->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    EXPECT_EQ(enginesMade(), 1);
    EXPECT_FALSE(player()->handleKey(Qt::Key_Up, false)); // the panel's pills have the arrows

    click("errorRetry");
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerError"));
}

TEST_F(PlayerControlsTest, ASlowStreamShowsItsNoticeAfterNineSeconds)
{
    FakeEngine *engine = open(channelList());
    EXPECT_TRUE(shown("playerLoading"));
    clock.advance(PlayerScreenState::slowAfterMs - 1);
    EXPECT_FALSE(shown("slowNotice"));
    clock.advance(1);
    ASSERT_TRUE(shown("slowNotice"));
    EXPECT_TRUE(player()->slowText().contains("(now: ZeltoPlayer)"));
    engine->startPlaying(1'000, 0);
    EXPECT_FALSE(shown("playerLoading"));
    EXPECT_FALSE(player()->slow());
}

TEST_F(PlayerControlsTest, OnlyANewPresetBufferOrDecodingFromTheSettingsPanelSwitchesTheEngine)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    QQmlComponent panel(&screen().engine());
    panel.setData("import QtQuick\nItem { objectName: 'settingsPanel'; property bool live; width: 200; height: 80 }",
                  QUrl());
    player()->setSettingsPanel(&panel);

    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
    EXPECT_TRUE(player()->menuOpen());
    clock.advance(2 * PlayerScreenState::hideAfterMs);
    EXPECT_TRUE(player()->controlsVisible()); // kept while the panel is open
    awaitTask(Settings::setSubScale(1.4));
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->menuOpen(); }));
    clock.advance(PlayerScreenState::swapPauseMs);
    EXPECT_EQ(enginesMade(), 1);
    EXPECT_DOUBLE_EQ(player()->subtitleScale(), 1.4);

    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
    awaitTask(Settings::setBuffer(BufferSize::high));
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->menuOpen(); }));
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(shownNotice(), "Player: ZeltoPlayer");
    EXPECT_EQ(fakeEngine()->openedAt, 60'000);
}

TEST_F(PlayerControlsTest, InfoOpensTheTrackMenuWithTheEnginesTracks)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    QQmlComponent menu(&screen().engine());
    menu.setData("import QtQuick\nItem { objectName: 'trackMenu'; property var audio; property var subtitles\n"
                 "  property QtObject engine; property bool live; width: 200; height: 80 }",
                 QUrl());
    player()->setTrackMenu(&menu);
    screen().click(Qt::Key_Info);
    ASSERT_TRUE(waitFor([&] { return shown("trackMenu"); }));
    const QVariantList audio = screen().item("trackMenu")->property("audio").toList();
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio.first().toMap().value("label").toString(), "English");
    EXPECT_EQ(screen().item("trackMenu")->property("engine").value<QObject *>(), engine);
    Navigator::of(home())->pop();
    EXPECT_TRUE(waitFor([&] { return !player()->menuOpen(); }));
}

TEST_F(PlayerControlsTest, AHeartbeatRefusedClosesThePlayerWithScreenTaken)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    clock.advance(PlayerScreenState::beatEveryMs);
    ASSERT_TRUE(waitFor([&] { return service.requestsTo("/screen").size() == 2; }));
    EXPECT_TRUE(player());
    service.enqueue("POST", "/screen", ScriptedReply::json(R"({"ok":false,"busy":[],"screens":3})", 409));
    clock.advance(PlayerScreenState::beatEveryMs);
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(shownNotice(), "Another profile started watching. You have 3 screen(s) at once.");
}

TEST_F(PlayerControlsTest, ATakeOverMessageForThisDeviceClosesThePlayer)
{
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    emit state->event("screen_kick", QJsonObject{{"token", "someoneelse00000000000000"}});
    EXPECT_TRUE(player());
    emit state->event("screen_kick", QJsonObject{{"token", state->screenToken()}});
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(shownNotice(), "Another profile started watching. You have 2 screen(s) at once.");
}

TEST_F(PlayerControlsTest, AMoviesPositionIsSavedEveryEightSecondsAndWhenItCloses)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(4'000, 10 * minute);
    clock.advance(PlayerScreenState::saveEveryMs);
    EXPECT_EQ(state->position("movie:42"), std::nullopt);
    engine->moveTo(30'500);
    clock.advance(PlayerScreenState::saveEveryMs);
    EXPECT_EQ(state->position("movie:42"), 30);
    engine->moveTo(95'000);
    player()->leave();
    EXPECT_EQ(state->position("movie:42"), 95);
    EXPECT_TRUE(closedAndGone());
}

TEST_F(PlayerControlsTest, AResumedMovieOffersToStartOverForNineSeconds)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName(), 20 * minute));
    EXPECT_EQ(engine->openedAt, 20 * minute);
    ASSERT_TRUE(waitFor([&] { return shown("startOver"); }));
    click("startOver");
    EXPECT_EQ(engine->seeks, QList<qint64>{0});
    EXPECT_FALSE(shown("startOver"));
}

// Whatever reopens the title before a picture came (the fallback, "retry", another preset)
// starts at the resume point; once a picture came, the engine's own position counts.
TEST_F(PlayerControlsTest, AResumedMovieKeepsItsPlaceUntilAnEngineHasStarted)
{
    const qint64 resume = 70 * minute;
    FakeEngine *first = open(movie(TestMedia::get().longName(), resume));
    EXPECT_EQ(first->openedAt, resume);
    first->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    FakeEngine *fallback = fakeEngine();
    EXPECT_EQ(fallback->openedAt, resume) << "the automatic fallback";

    awaitTask(Settings::setAutoFallback(false));
    fallback->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorRetry");
    ASSERT_TRUE(waitFor([&] { return fallback->opened.size() == 2; }));
    EXPECT_EQ(fallback->openedAt, resume) << "retry";

    fallback->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorEngine1");
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 3 && !fakeEngine()->opened.isEmpty(); }));
    FakeEngine *picked = fakeEngine();
    EXPECT_EQ(picked->openedAt, resume) << "a preset pill";

    picked->startPlaying(resume, 120 * minute);
    player()->startOver();
    picked->moveTo(1'000);
    QQmlComponent panel(&screen().engine());
    panel.setData("import QtQuick\nItem { objectName: 'settingsPanel'; property bool live; width: 200; height: 80 }",
                  QUrl());
    player()->setSettingsPanel(&panel);
    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
    awaitTask(Settings::setBuffer(BufferSize::high));
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->menuOpen(); }));
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 4 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(fakeEngine()->openedAt, std::nullopt) << "started over, then a new buffer size";
}

// The viewer chose the beginning before the first picture came: the fallback does not take
// them back to where they were.
TEST_F(PlayerControlsTest, StartingOverBeforeThePictureCameHoldsThroughTheFallback)
{
    FakeEngine *first = open(movie(TestMedia::get().longName(), 70 * minute));
    ASSERT_TRUE(waitFor([&] { return shown("startOver"); }));
    click("startOver");
    first->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(fakeEngine()->openedAt, std::nullopt);
}

TEST_F(PlayerControlsTest, TheStartOverOfferEndsAfterNineSeconds)
{
    open(movie(TestMedia::get().longName(), 20 * minute));
    ASSERT_TRUE(waitFor([&] { return shown("startOver"); }));
    clock.advance(PlayerScreenState::startOverMs);
    EXPECT_FALSE(shown("startOver"));
}

TEST_F(PlayerControlsTest, GoingToTheBackgroundPausesAMovieAndReopensALiveChannelOnReturn)
{
    FakeEngine *film = open(movie(TestMedia::get().longName()));
    film->startPlaying(60'000, 10 * minute);
    emit lifecycle.hidden();
    emit lifecycle.paused();
    EXPECT_FALSE(film->playing());
    emit lifecycle.resumed();
    EXPECT_TRUE(film->playing());
    EXPECT_EQ(film->opened.size(), 1);

    screen().click(Qt::Key_MediaPause); // paused by the viewer stays paused
    emit lifecycle.paused();
    emit lifecycle.resumed();
    EXPECT_FALSE(film->playing());
    player()->leave();
    ASSERT_TRUE(closedAndGone());

    FakeEngine *channel = open(channelList(), true);
    channel->startPlaying(1'000, 0);
    emit lifecycle.paused();
    emit lifecycle.resumed();
    EXPECT_TRUE(waitFor([&] { return channel->opened.size() == 2; }));
}

TEST_F(PlayerControlsTest, TheOutsidePlayerGetsThePlayableAddressAndTheTitle)
{
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList());
    engine->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorExternal");
    EXPECT_TRUE(waitFor([&] { return shownNotice() == "No player found. Install VLC or MX Player."; }));
    EXPECT_TRUE(player());

    installedPlayers = {"C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe"};
    click("errorExternal");
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(startedPlayers, (QList<QStringList>{{"C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe",
                                                   "--meta-title=Kanal 1", media.url(TestMedia::get().clipName())}}));
}

TEST_F(PlayerControlsTest, GoingOnDuringTheCreditsTeachesTheSeriesAndOpensTheNextEpisodeAfterThisOneCloses)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(40 * minute, 45 * minute);
    EXPECT_FALSE(shown("outro"));
    engine->moveTo(43 * minute + 30'000); // within the estimated 108 s
    ASSERT_TRUE(shown("outro"));
    EXPECT_EQ(screen().item("outro")->property("text").toString(), "tr:next_ep");

    click("outro");
    EXPECT_EQ(state->outroOf("99"), 90);
    EXPECT_EQ(nextOpenings, 0); // not before the gate is free
    ASSERT_TRUE(closedAndGone());
    EXPECT_TRUE(waitFor([&] { return nextOpenings == 1; }));
}

TEST_F(PlayerControlsTest, ALearnedCreditLengthDecidesWhenThePillShows)
{
    state->setOutro("99", 60);
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(45 * minute - 61'000, 45 * minute);
    EXPECT_FALSE(shown("outro"));
    engine->moveTo(45 * minute - 60'000);
    EXPECT_TRUE(shown("outro"));
    engine->moveTo(45 * minute - 3'000); // gone in the last 3 s
    EXPECT_FALSE(shown("outro"));
}

TEST_F(PlayerControlsTest, SkippingAMoviesCreditsLeavesAndCountsItAsWatched)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(100 * minute - 299'000, 100 * minute);
    ASSERT_TRUE(shown("outro"));
    EXPECT_EQ(screen().item("outro")->property("text").toString(), "tr:skip_credits");
    click("outro");
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(positionEntry("movie:42").value("x").toInt(), 1);
    EXPECT_EQ(state->position("movie:42"), std::nullopt);
}

TEST_F(PlayerControlsTest, TheEndOfAnEpisodeCountsDownToTheNextOneWhichCancelStops)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(44 * minute, 45 * minute);
    engine->reachTheEnd();
    ASSERT_TRUE(shown("nextEpisodeCard"));
    EXPECT_EQ(player()->countdown(), 8);
    EXPECT_TRUE(waitForFocus("nextEpisodeWatch"));
    EXPECT_EQ(screen().item("nextEpisodeWatch")->property("text").toString(), "tr:watch (8)");
    clock.advance(3000);
    EXPECT_EQ(screen().item("nextEpisodeWatch")->property("text").toString(), "tr:watch (5)");
    saveScreenshot("player_next_episode");
    click("nextEpisodeCancel");
    EXPECT_FALSE(shown("nextEpisodeCard"));
    EXPECT_TRUE(waitForFocus("player"));
    clock.advance(10'000);
    EXPECT_EQ(nextOpenings, 0);
    EXPECT_TRUE(player());

    engine->moveTo(44 * minute); // played again to its end
    engine->reachTheEnd();
    ASSERT_EQ(player()->countdown(), 8);
    clock.advance(7000);
    EXPECT_TRUE(player());
    clock.advance(1000);
    EXPECT_TRUE(closedAndGone());
    EXPECT_TRUE(waitFor([&] { return nextOpenings == 1; }));
}

TEST_F(PlayerControlsTest, WithoutAutoNextTheEndOfAnEpisodeShowsTheControls)
{
    awaitTask(Settings::setAutoNext(false));
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    engine->startPlaying(44 * minute, 45 * minute);
    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_FALSE(player()->controlsVisible());
    engine->reachTheEnd();
    EXPECT_TRUE(waitFor([&] { return player()->controlsVisible(); }));
    EXPECT_EQ(player()->countdown(), 0);
}

} // namespace

namespace {

// The player's overlays in each interface language, photographed for a look at layout, sizes,
// colours, the focus ring and the texts.
class PlayerLanguagesTest : public PlayerControlsTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(PlayerLanguagesTest, PhotographedWithItsOverlays)
{
    const QString language = QString::fromLatin1(GetParam());
    I18nTranslator::install(&screen().engine());
    L::setLang(language);

    FakeEngine *film = open(movie(TestMedia::get().longName(), 100 * minute - 200'000));
    film->startPlaying(100 * minute - 200'000, 100 * minute);
    ASSERT_TRUE(shown("outro"));
    ASSERT_TRUE(waitFor([&] { return shown("startOver"); }));
    saveScreenshot("player_pills_" + language);
    player()->leave();
    ASSERT_TRUE(closedAndGone());

    int nextOpenings = 0;
    FakeEngine *next = open(episode(TestMedia::get().longName(), &nextOpenings), true);
    next->startPlaying(44 * minute, 45 * minute);
    next->reachTheEnd();
    ASSERT_TRUE(waitForFocus("nextEpisodeWatch"));
    saveScreenshot("player_next_episode_" + language);
    player()->cancelCountdown();

    awaitTask(Settings::setAutoFallback(false));
    player()->pickEngine(0);
    ASSERT_TRUE(advanceUntil([&] { return fakeEngine() != next && !fakeEngine()->opened.isEmpty(); }, 50));
    clock.advance(PlayerScreenState::slowAfterMs);
    ASSERT_TRUE(shown("slowNotice"));
    saveScreenshot("player_slow_" + language);
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));
    saveScreenshot("player_error_" + language);
}

INSTANTIATE_TEST_SUITE_P(Languages, PlayerLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
