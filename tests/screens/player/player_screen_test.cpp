// The player with real libmpv engines on loopback media, opened through the gate over the
// state and the fake service: zapping, seeking, leaving, resume positions, the fallback to the
// error panel, the take-over of the slot, the next episode and the screen kept awake.
#include "engine/wake_lock.h"
#include "playback/video/screen_awake.h"
#include "player_fixture.h"
#include "screens/player/player_gate.h"
#include "settings/translator.h"
#include "support/async.h"

#include <QTest>

using namespace zelto;
using namespace zelto::testing;

namespace {

// Fixture over real engines: its helpers read playback, the media server's request log and the way
// out through Back.
class PlayerScreenTest : public PlayerTest
{
protected:
    bool playing() const
    {
        // Playing only when a player exists, has an engine, and that engine has started and is
        // playing.
        Engine *engine = player() ? player()->engine() : nullptr;
        return engine && engine->started() && engine->playing();
    }

    // True once the loopback media server has been asked for that file's path.
    bool requested(const QString &name) { return mediaRequests().contains(u'/' + name); }

    bool leftWithBack()
    {
        // Escape goes to the navigator; the helper then advances the clock until PlayerGate is no
        // longer busy and returns false if that never happens.
        screen().click(Qt::Key_Escape);
        return advanceUntil([this] { return !PlayerGate::busy(); });
    }
};

// Records the last setHeld call so a test can read whether the screen is being kept awake.
class HeldFlag : public WakeLock
{
public:
    void setHeld(bool on) override { held = on; }
    bool held = false;
};

TEST_F(PlayerScreenTest, OpensAChannelThroughTheGateZapsBothWaysAndLeavesWithBack)
{
    // The second play starts while the first is still opening; it finishes without throwing and
    // only shows the opening notice, and the stream that plays is the first list's clip.
    RunningTask<void> opened = play(channelList());
    RunningTask<void> again = play(channelList(1));
    EXPECT_NO_THROW(again.result());
    EXPECT_EQ(shownNotice(), L::t("opening"));
    ASSERT_TRUE(waitForPlayer());
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    EXPECT_TRUE(requested(TestMedia::get().clipName()));
    EXPECT_TRUE(screen().waitForFocus("player"));

    // The zap title changes on the key press, but the new stream is requested only after
    // zapAfterMs.
    screen().click(Qt::Key_Up);
    EXPECT_EQ(player()->zapping()->title(), "Kanal 2");
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([this] { return requested(TestMedia::get().hlsName()) && playing(); }));

    // Two Downs from the second channel end on channel 3 with one request after a single
    // zapAfterMs; all three channels played on the one engine made.
    screen().click(Qt::Key_Down);
    screen().click(Qt::Key_Down);
    EXPECT_EQ(player()->zapping()->channelNumber(), 3);
    clock.advance(PlayerScreenState::zapAfterMs);
    ASSERT_TRUE(waitFor([this] { return requested(TestMedia::get().patternName()) && playing(); }));
    EXPECT_EQ(enginesMade(), 1);

    EXPECT_TRUE(leftWithBack());
    EXPECT_NO_THROW(opened.result());
    EXPECT_TRUE(waitFor([this] { return service.screenClaims().isEmpty(); })); // the slot is given back
}

// The share of a grid of points inside rect that is not black.
double litShare(const QImage &picture, const QRect &rect)
{
    // Samples every 20th pixel each way, stopping short of the last row and column; grey above 24
    // counts as lit. A 230 by 1080 band gives 12 columns and 54 rows, 648 points. An empty rect
    // returns 0 instead of dividing by zero.
    int lit = 0;
    int all = 0;
    for (int y = rect.top(); y < rect.bottom(); y += 20) {
        for (int x = rect.left(); x < rect.right(); x += 20) {
            ++all;
            lit += qGray(picture.pixel(x, y)) > 24 ? 1 : 0;
        }
    }
    return all ? double(lit) / all : 0;
}

TEST_F(PlayerScreenTest, PhotographedFullScreenWithTheTestPatternPlaying)
{
    screen().resize(QSize(1920, 1080));
    RunningTask<void> opened = play(channelList());
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    clock.advance(PlayerScreenState::hideAfterMs);
    // The 4:3 picture fitted whole into 16:9: 1440 wide and centred, black bars beside it.
    const QRect picture(240, 0, 1440, 1080);
    QImage shot;
    // The side bands end 10 pixels short of the picture's edges at 240 and 1680, so only bars fall
    // in them, while more than 80% of the picture's grid must be lit.
    EXPECT_TRUE(waitFor([&] { // once the controls have faded out
        shot = screen().window().grabWindow();
        return litShare(shot, picture) > 0.8 && litShare(shot, QRect(0, 0, 230, 1080)) == 0.0;
    }));
    EXPECT_EQ(shot.size(), QSize(1920, 1080));
    EXPECT_EQ(litShare(shot, QRect(0, 0, 230, 1080)), 0.0);
    EXPECT_EQ(litShare(shot, QRect(1690, 0, 230, 1080)), 0.0);
    saveScreenshot("player_playing_full_screen");
}

TEST_F(PlayerScreenTest, SeeksAMovieWithTheKeysOnceThePressesStop)
{
    RunningTask<void> opened = play(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    ASSERT_TRUE(screen().waitForFocus("player"));
    // Two Rights build a target of 20'000 ms or more before any seek; the engine reaches it only
    // once seekAfterMs has been advanced.
    screen().click(Qt::Key_Right);
    screen().click(Qt::Key_Right);
    EXPECT_GE(player()->keySeek()->target(), 20'000);
    clock.advance(PlayerScreenState::seekAfterMs);
    EXPECT_TRUE(waitFor([this] { return player()->engine()->position() >= 20'000; }));
    EXPECT_TRUE(leftWithBack());
}

TEST_F(PlayerScreenTest, SavesTheViewingPositionAndResumesThereWithAnOfferToStartOver)
{
    RunningTask<void> first = play(movie(TestMedia::get().longName()));
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    player()->seekTo(30'000);
    ASSERT_TRUE(waitFor([this] { return player()->engine()->position() >= 30'000; }));
    clock.advance(PlayerScreenState::saveEveryMs);
    EXPECT_GE(state->position("movie:42").value_or(0), 30);
    ASSERT_TRUE(leftWithBack());
    const std::optional<qint64> resume = state->position("movie:42");
    ASSERT_TRUE(resume);

    // The saved place is in seconds, so it is multiplied by 1000 for the reopen, and the check
    // below allows one second under it for that rounding.
    RunningTask<void> second = play(movie(TestMedia::get().longName(), *resume * 1000));
    ASSERT_TRUE(advanceUntil([this] { return player(); }, 50)); // once the first has stopped
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    EXPECT_GE(player()->engine()->position(), *resume * 1000 - 1000);
    ASSERT_TRUE(screen().item("startOver")->isVisible());
    // Invokes the button's clicked signal directly instead of sending a key or pointer event.
    QMetaObject::invokeMethod(screen().item("startOver"), "clicked");
    EXPECT_TRUE(waitFor([this] { return player()->engine()->position() < 10'000; }));
}

TEST_F(PlayerScreenTest, AStreamThatNeverStartsFallsBackToTheSecondPresetThenShowsTheErrorPanel)
{
    // missing.ts is never served, so the first engine fails, a zeltoSoft engine is made as the
    // fallback with a notice, and when that fails too the error panel shows with no third engine.
    RunningTask<void> opened = play(movie(QStringLiteral("missing.ts")));
    ASSERT_TRUE(waitFor([this] { return enginesMade() == 1 && player() && player()->engine(); }));
    ASSERT_TRUE(advanceUntil([this] { return enginesMade() == 2; }, 50));
    EXPECT_EQ(engineAt(1)->kind(), EngineKind::zeltoSoft);
    EXPECT_EQ(shownNotice(), "ZeltoPlayer could not open the stream, trying ZeltoPlayer Compatible…");
    EXPECT_TRUE(waitFor([this] { return player()->session()->error(); }));
    EXPECT_TRUE(screen().item("playerError")->isVisible());
    EXPECT_EQ(enginesMade(), 2);
}

TEST_F(PlayerScreenTest, ASlotTakenByAnotherDeviceClosesThePlayerWithScreenTaken)
{
    RunningTask<void> opened = play(channelList());
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    // The kick carries the player's own screen token, and the player closes with the screen-taken
    // notice.
    emit state->event("screen_kick", QJsonObject{{"token", state->screenToken()}});
    EXPECT_TRUE(advanceUntil([this] { return !PlayerGate::busy(); }));
    EXPECT_EQ(shownNotice(), "Another profile started watching. You have 2 screen(s) at once.");
}

TEST_F(PlayerScreenTest, TheCountdownStartsTheNextEpisodeThroughTheGate)
{
    int nextOpenings = 0;
    PlayerScreen first = episode(TestMedia::get().clipName(), &nextOpenings);
    // second is copied before first.onNext is set and has its own onNext cleared, so the copy the
    // lambda captures carries no onNext.
    PlayerScreen second = first;
    second.title = QStringLiteral("S1 E8");
    second.url = media.url(TestMedia::get().patternName());
    second.onNext = nullptr;
    first.onNext = [&] {
        ++nextOpenings;
        fireAndForget(PlayerGate::open(home(), [second] { return second; }));
    };
    RunningTask<void> opened = play(first);
    // The clip is 4 s long; at its end the countdown reads 8, so 7 s of clock leaves nextOpenings
    // at 0 and the eighth second fires onNext, which opens S1 E8 through the gate.
    ASSERT_TRUE(waitFor([this] { return player() && player()->credits()->countdown() == 8; })); // the 4 s clip ended
    clock.advance(7000);
    EXPECT_EQ(nextOpenings, 0);
    clock.advance(1000);
    ASSERT_TRUE(
        advanceUntil([&] { return nextOpenings == 1 && player() && player()->zapping()->title() == "S1 E8"; }, 50));
    EXPECT_TRUE(waitFor([this] { return playing(); }));
    EXPECT_TRUE(requested(TestMedia::get().patternName()));
}

TEST_F(PlayerScreenTest, KeepsTheScreenAwakeWhilePlayingAndLetsGoWhenItCloses)
{
    auto lock = std::make_shared<HeldFlag>();
    // The lock is installed before playing so ScreenAwake uses it; it is held while playing,
    // released on pause and on leaving, and reset to nullptr at the end so later tests do not see
    // it.
    ScreenAwake::setLock(lock);
    RunningTask<void> opened = play(channelList());
    ASSERT_TRUE(waitFor([this] { return playing(); }));
    EXPECT_TRUE(waitFor([&] { return lock->held; }));
    player()->toggle();
    EXPECT_TRUE(waitFor([&] { return !lock->held; }));
    player()->toggle();
    EXPECT_TRUE(waitFor([&] { return lock->held; }));
    EXPECT_TRUE(leftWithBack());
    EXPECT_FALSE(lock->held);
    ScreenAwake::setLock(nullptr);
}

} // namespace
