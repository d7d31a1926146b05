// The player's controls over fake engines: the key seek, the controls' visibility, taps, back,
// the credits pill's focus, zapping, the settings panel, the track menu, and the overlays
// photographed in each language.
#include "player_controls_fixture.h"
#include "settings/settings.h"
#include "settings/translator.h"
#include "ui/navigator/navigator.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QStyleHints>

using namespace zelto;
using namespace zelto::testing;

namespace {

// One press and two repeats from 5 s add up to a target of 35 s, which is 10 s per step: 5 000 + 3
// × 10 000. The target goes to the engine as a single seek.
TEST_F(PlayerControlsTest, KeyPressesAddUpIntoOneSeekAfterTheLastPress)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(5'000, 10 * minute);

    screen().press(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().repeat(Qt::Key_Right);
    screen().release(Qt::Key_Right);
    EXPECT_TRUE(player()->keySeek()->pending());
    EXPECT_EQ(player()->keySeek()->target(), 35'000);
    // One millisecond short of seekAfterMs nothing has been sent; the last millisecond sends
    // exactly the one seek.
    clock.advance(PlayerScreenState::seekAfterMs - 1);
    EXPECT_TRUE(engine->seeks.isEmpty());
    clock.advance(1);
    EXPECT_EQ(engine->seeks, QList<qint64>{35'000});
    EXPECT_FALSE(player()->keySeek()->pending());

    // From 5 s a left step would land at −5 s, so the target is clamped to 0.
    engine->moveTo(5'000);
    screen().click(Qt::Key_Left);
    EXPECT_EQ(player()->keySeek()->target(), 0); // never before the start
    // This lets the clamped seek fire, so the next press starts a new seek.
    clock.advance(PlayerScreenState::seekAfterMs);
    // At 9:55 of 10:00 a right step would reach 10:05, so the target is cut to duration − 2 000.
    engine->moveTo(10 * minute - 5'000);
    screen().click(Qt::Key_Right);
    EXPECT_EQ(player()->keySeek()->target(), 10 * minute - 2'000); // never past 2 s before the end
}

TEST_F(PlayerControlsTest, TheControlsHideWhilePlayingButStayWhilePausedOrSeeking)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    EXPECT_TRUE(player()->controls()->visible());
    clock.advance(PlayerScreenState::hideAfterMs);
    EXPECT_FALSE(player()->controls()->visible());

    // Down brings the controls back and Space then pauses. While paused, even twice the hide delay
    // leaves them up.
    screen().click(Qt::Key_Down);
    EXPECT_TRUE(player()->controls()->visible());
    screen().click(Qt::Key_Space); // OK with the controls up pauses
    EXPECT_FALSE(engine->playing());
    clock.advance(2 * PlayerScreenState::hideAfterMs);
    EXPECT_TRUE(player()->controls()->visible());

    // Playback resumes and a right press starts a key seek. The next two advances add up to
    // exactly hideAfterMs after the press, but the seek fires inside them and shows the controls
    // again.
    screen().click(Qt::Key_MediaPlay);
    screen().click(Qt::Key_Right);
    clock.advance(PlayerScreenState::seekAfterMs - 10);
    clock.advance(PlayerScreenState::hideAfterMs - PlayerScreenState::seekAfterMs + 10);
    EXPECT_TRUE(player()->controls()->visible()); // the seek poked them again
    // Now hideAfterMs has passed since the seek fired, so the controls hide.
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_FALSE(player()->controls()->visible());
}

TEST_F(PlayerControlsTest, ATapShowsOrHidesTheControlsAndADoubleTapBesideTheMiddleJumps)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    // The platform's double-click interval decides how long a single tap waits for a possible
    // second tap.
    const int doubleTapMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // A middle tap only acts once the interval passes without a second tap. At interval − 1 the
    // controls are still up, and at the full interval they hide. A second such tap shows them
    // again.
    player()->controls()->tapped(0.5);
    clock.advance(doubleTapMs - 1);
    EXPECT_TRUE(player()->controls()->visible()); // a second tap may still come
    clock.advance(1);
    EXPECT_FALSE(player()->controls()->visible());
    player()->controls()->tapped(0.5);
    clock.advance(doubleTapMs);
    EXPECT_TRUE(player()->controls()->visible());

    // Two quick taps at 0.9 of the width form a double tap on the right side, which seeks at once
    // from 60 s to 70 s.
    player()->controls()->tapped(0.9);
    player()->controls()->tapped(0.9);
    EXPECT_EQ(engine->seeks, QList<qint64>{70'000});
    // A double tap in the middle neither seeks nor counts as a single tap, so the controls stay as
    // they were after the interval.
    player()->controls()->tapped(0.5);
    player()->controls()->tapped(0.5); // in the middle: nothing
    clock.advance(doubleTapMs);
    EXPECT_TRUE(player()->controls()->visible()); // a double tap is no single tap
    EXPECT_EQ(engine->seeks.size(), 1);
}

TEST_F(PlayerControlsTest, ATapOnALiveChannelShowsOrHidesTheControlsAtOnce)
{
    // With a live channel of duration 0, a tap near the edge toggles the controls at once with no
    // double-tap wait and never seeks.
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    player()->controls()->tapped(0.1);
    EXPECT_FALSE(player()->controls()->visible());
    player()->controls()->tapped(0.1);
    EXPECT_TRUE(player()->controls()->visible());
    EXPECT_TRUE(engine->seeks.isEmpty());
}

TEST_F(PlayerControlsTest, OnADesktopBackFirstDropsAPendingSeekThenLeaves)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    // The first Escape drops the pending key seek, so nothing reaches the engine after the delay
    // and the player stays open. The second Escape closes the player, stops the engine and gives
    // the focus back to the home tile.
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Escape);
    EXPECT_FALSE(player()->keySeek()->pending());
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
    // On a television each Back goes one level out: first the channel list with the controls
    // hidden, then the category list, and only the third Back closes the player.
    FakeEngine *engine = open(channelList());
    engine->startPlaying(1'000, 0);
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(player()->zapping()->channelListOpen());
    EXPECT_FALSE(player()->controls()->visible());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(player()->zapping()->categoryListOpen());
    EXPECT_FALSE(player()->zapping()->channelListOpen());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(closedAndGone());
}

TEST_F(PlayerOnTvTest, OnATelevisionBackHidesTheControlsOfAPlayingMovieBeforeLeaving)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    // The controls are up right after startPlaying, so the first Back only hides them and the
    // second one leaves.
    screen().click(Qt::Key_Back);
    EXPECT_FALSE(player()->controls()->visible());
    EXPECT_TRUE(player());
    screen().click(Qt::Key_Back);
    EXPECT_TRUE(closedAndGone());
}

TEST_F(PlayerOnTvTest, OnATelevisionTheCreditsPillTakesTheFocusAndGivesItBack)
{
    int nextOpenings = 0;
    FakeEngine *engine = open(episode(TestMedia::get().longName(), &nextOpenings));
    // After the controls hide, moving to 44:00 of a 45:00 episode leaves 60 s, inside the 108 s
    // credits estimate, so the pill takes the focus. Back at 40:00 it is gone and the focus
    // returns to the player.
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
    ASSERT_FALSE(player()->controls()->visible());
    engine->moveTo(44 * minute);
    ASSERT_TRUE(waitForFocus("outro"));
    // Return presses the pill at 44:00 of 45:00. The 60 s that were left become the series'
    // learned credit length, and the next episode opens only after this player is gone.
    screen().click(Qt::Key_Return);
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(state->outroOf("99"), 60);
    EXPECT_TRUE(waitFor([&] { return nextOpenings == 1; }));
}

TEST_F(PlayerControlsTest, ZappingWrapsAndOpensOnlyTheChannelTheViewerStopsAt)
{
    // The list opens on channel 3 of three, and Up wraps past the last channel to channel 1.
    FakeEngine *engine = open(channelList(2));
    engine->startPlaying(1'000, 0);
    EXPECT_EQ(player()->zapping()->channelNumber(), 3);

    screen().click(Qt::Key_Up); // past the last channel to the first
    EXPECT_EQ(player()->zapping()->channelNumber(), 1);
    EXPECT_EQ(player()->zapping()->title(), "Kanal 1");
    // Four Channel Up presses 100 ms apart go 1→2→3→1→2. Only one open is made, zapAfterMs after
    // the last press.
    for (int press = 0; press < 4; ++press) {
        clock.advance(100);
        screen().click(Qt::Key_ChannelUp);
    }
    EXPECT_EQ(player()->zapping()->channelNumber(), 2);
    clock.advance(PlayerScreenState::zapAfterMs - 1);
    EXPECT_EQ(engine->opened.size(), 1);
    clock.advance(1);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 2; }));
    EXPECT_EQ(engine->opened.last(), media.url(TestMedia::get().hlsName()));

    // From channel 2, two Down presses go to 1 and then wrap to 3, which opens after zapAfterMs.
    screen().click(Qt::Key_Down);
    screen().click(Qt::Key_Down); // before the first channel to the last
    EXPECT_EQ(player()->zapping()->channelNumber(), 3);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([&] { return engine->opened.size() == 3; }));
    EXPECT_EQ(engine->opened.last(), media.url(TestMedia::get().patternName()));
}

TEST_F(PlayerControlsTest, OnlyANewPresetBufferOrDecodingFromTheSettingsPanelSwitchesTheEngine)
{
    FakeEngine *engine = open(movie(TestMedia::get().longName()));
    engine->startPlaying(60'000, 10 * minute);
    QQmlComponent panel(&screen().engine());
    panel.setData("import QtQuick\nItem { objectName: 'settingsPanel'; property bool live; width: 200; height: 80 }",
                  QUrl());
    player()->dialogs()->setSettingsPanel(&panel);

    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
    EXPECT_TRUE(player()->dialogs()->isOpen());
    // With the panel open, twice the hide delay passes and the controls stay up.
    clock.advance(2 * PlayerScreenState::hideAfterMs);
    EXPECT_TRUE(player()->controls()->visible()); // kept while the panel is open
    awaitTask(Settings::setSubScale(1.4));
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
    // A subtitle scale change is applied to the running player without a new engine, even after
    // swapPauseMs.
    clock.advance(PlayerScreenState::swapPauseMs);
    EXPECT_EQ(enginesMade(), 1);
    EXPECT_DOUBLE_EQ(player()->subtitleScale(), 1.4);

    player()->settings();
    ASSERT_TRUE(waitFor([&] { return shown("settingsPanel"); }));
    // A buffer change, by contrast, makes a second engine. It shows a notice naming the player and
    // opens at the 60 s where the first engine stood.
    awaitTask(Settings::setBuffer(BufferSize::high));
    Navigator::of(home())->pop();
    ASSERT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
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
    player()->dialogs()->setTrackMenu(&menu);
    // Info opens the menu with the fake engine's default tracks. The one audio entry's label is
    // 'English', taken from trackLists.
    screen().click(Qt::Key_Info);
    ASSERT_TRUE(waitFor([&] { return shown("trackMenu"); }));
    const QVariantList audio = screen().item("trackMenu")->property("audio").toList();
    ASSERT_EQ(audio.size(), 1);
    EXPECT_EQ(audio.first().toMap().value("label").toString(), "English");
    EXPECT_EQ(screen().item("trackMenu")->property("engine").value<QObject *>(), engine);
    Navigator::of(home())->pop();
    EXPECT_TRUE(waitFor([&] { return !player()->dialogs()->isOpen(); }));
}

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

    // The movie opens 200 s before the end of 100 min, inside its 300 s credits estimate, so the
    // outro pill shows at once and the start-over pill follows.
    FakeEngine *film = open(movie(TestMedia::get().longName(), 100 * minute - 200'000));
    film->startPlaying(100 * minute - 200'000, 100 * minute);
    ASSERT_TRUE(shown("outro"));
    ASSERT_TRUE(waitFor([&] { return shown("startOver"); }));
    saveScreenshot("player_pills_" + language);
    player()->leave();
    ASSERT_TRUE(closedAndGone());

    int nextOpenings = 0;
    // This opens after a close, so fake time is advanced while the movie's player stops.
    FakeEngine *next = open(episode(TestMedia::get().longName(), &nextOpenings), true);
    next->startPlaying(44 * minute, 45 * minute);
    next->reachTheEnd();
    ASSERT_TRUE(waitForFocus("nextEpisodeWatch"));
    saveScreenshot("player_next_episode_" + language);
    // Stopping the countdown keeps it from running out and closing this player while the later
    // states are set up.
    player()->credits()->stopCountdown();

    awaitTask(Settings::setAutoFallback(false));
    // Auto fallback is turned off before engine 0 is picked by hand. A new fake engine, different
    // from next, has to be made and asked to open.
    player()->session()->pickEngine(0);
    ASSERT_TRUE(advanceUntil([&] { return fakeEngine() != next && !fakeEngine()->opened.isEmpty(); }, 50));
    // Past slowAfterMs the slow notice shows. A failure before the first picture then moves the
    // focus to the retry button.
    clock.advance(PlayerScreenState::slowAfterMs);
    ASSERT_TRUE(shown("slowNotice"));
    saveScreenshot("player_slow_" + language);
    fakeEngine()->failToStart();
    ASSERT_TRUE(waitForFocus("errorRetry"));
    saveScreenshot("player_error_" + language);
}

// Each test name ends in the language code, for example
// Languages/PlayerLanguagesTest.PhotographedWithItsOverlays/de.
INSTANTIATE_TEST_SUITE_P(Languages, PlayerLanguagesTest, ::testing::Values("tr", "en", "de", "da"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

} // namespace
