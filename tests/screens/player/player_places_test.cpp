// What the player keeps and hands on: a movie's place saved and resumed, starting over, going
// to the background and back, and the outside player.
#include "player_controls_fixture.h"
#include "settings/settings.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

// Positions are stored in whole seconds under the title's key: a place of 4 s leaves nothing after
// the first save tick, 30'500 ms is stored as 30 at the next tick, and leaving writes 95 at once
// without waiting for the timer.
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
    // The resume point is passed in milliseconds and becomes the engine's start point; startOver
    // then seeks the running engine to 0 and hides its button.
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
    // Three reopens before any picture each restart from the resume point: the automatic fallback
    // after swapPauseMs, retry on the error panel, and the second preset pill.
    const qint64 resume = 70 * minute;
    FakeEngine *first = open(movie(TestMedia::get().longName(), resume));
    EXPECT_EQ(first->openedAt, resume);
    first->failToStart();
    clock.advance(PlayerScreenState::swapPauseMs);
    // Both conditions are awaited because an engine is made first and opened later, so openedAt
    // only means something once opened is not empty.
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 2 && !fakeEngine()->opened.isEmpty(); }));
    FakeEngine *fallback = fakeEngine();
    EXPECT_EQ(fallback->openedAt, resume) << "the automatic fallback";

    // With the automatic fallback off, the next failure leads to the error panel instead of
    // another engine.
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

    // Once a picture has come, startOver and a place of 1'000 ms let the engine's own position
    // count, so the engine made for the new buffer size opens with no start point.
    picked->startPlaying(resume, 120 * minute);
    player()->session()->startOver();
    picked->moveTo(1'000);
    ASSERT_NO_FATAL_FAILURE(chooseBufferInTheSettings(BufferSize::high));
    clock.advance(PlayerScreenState::swapPauseMs);
    ASSERT_TRUE(waitFor([&] { return enginesMade() == 4 && !fakeEngine()->opened.isEmpty(); }));
    EXPECT_EQ(fakeEngine()->openedAt, std::nullopt) << "started over, then a new buffer size";
}

// The viewer chose the beginning before the first picture came: the fallback does not take
// them back to where they were.
TEST_F(PlayerControlsTest, StartingOverBeforeThePictureCameHoldsThroughTheFallback)
{
    // startOver is clicked before failToStart, so the fallback engine opens with no start point
    // instead of at 70 minutes.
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
    // Advancing startOverMs after the offer appeared is enough to hide it.
    clock.advance(PlayerScreenState::startOverMs);
    EXPECT_FALSE(shown("startOver"));
}

TEST_F(PlayerControlsTest, GoingToTheBackgroundPausesAMovieAndReopensALiveChannelOnReturn)
{
    FakeEngine *film = open(movie(TestMedia::get().longName()));
    film->startPlaying(60'000, 10 * minute);
    // A movie paused by going to the background plays again on resume without being reopened, so
    // opened keeps its single entry.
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

    // A live channel is reopened on resume instead of continuing, so opened grows to two entries.
    FakeEngine *channel = open(channelList(), true);
    channel->startPlaying(1'000, 0);
    emit lifecycle.paused();
    emit lifecycle.resumed();
    EXPECT_TRUE(waitFor([&] { return channel->opened.size() == 2; }));
}

TEST_F(PlayerControlsTest, TheOutsidePlayerGetsThePlayableAddressAndTheTitle)
{
    // Auto fallback is off so the failure shows the error panel, whose errorExternal button
    // launches an outside player.
    awaitTask(Settings::setAutoFallback(false));
    FakeEngine *engine = open(channelList());
    engine->failToStart();
    ASSERT_TRUE(waitFor([&] { return shown("playerError"); }));
    click("errorExternal");
    // With no outside player installed only a notice appears and the player stays open.
    EXPECT_TRUE(waitFor([&] { return shownNotice() == "No player found. Install VLC or MX Player."; }));
    EXPECT_TRUE(player());

    // Once a player is installed it is launched with its path, the title as a meta-title argument
    // and the clip address the channel plays, and the player screen closes.
    installedPlayers = {"C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe"};
    click("errorExternal");
    EXPECT_TRUE(closedAndGone());
    EXPECT_EQ(startedPlayers, (QList<QStringList>{{"C:\\Program Files (x86)\\VideoLAN\\VLC\\vlc.exe",
                                                   "--meta-title=Kanal 1", media.url(TestMedia::get().clipName())}}));
}

} // namespace
