// The end of a movie or episode in the player: the credits pill, what going on teaches the
// series, and the countdown to the next episode.
#include "player_controls_fixture.h"
#include "settings/settings.h"

using namespace zelto;
using namespace zelto::testing;

namespace {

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
    EXPECT_EQ(player()->credits()->countdown(), 8);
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

    // Playing to the end again restarts the countdown at 8. The player is still open after 7 s and
    // closes at 8 s, and then the next episode opens.
    engine->moveTo(44 * minute); // played again to its end
    engine->reachTheEnd();
    ASSERT_EQ(player()->credits()->countdown(), 8);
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
    EXPECT_FALSE(player()->controls()->visible());
    engine->reachTheEnd();
    EXPECT_TRUE(waitFor([&] { return player()->controls()->visible(); }));
    EXPECT_EQ(player()->credits()->countdown(), 0);
}

} // namespace
