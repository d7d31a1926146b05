// The end credits: their length, learned or estimated, when the pill shows, and what a skip to
// the next episode teaches the series.
#include "screens/player/credits/player_credits.h"

#include <gtest/gtest.h>

using namespace zelto;

namespace {

constexpr qint64 minute = 60'000;

TEST(PlayerCredits, LengthIsLearnedOrEstimatedFromTheDuration)
{
    EXPECT_EQ(PlayerCredits::lengthSeconds(45 * minute, std::nullopt, true), 108);          // 4 % of an episode
    EXPECT_EQ(PlayerCredits::lengthSeconds(10 * minute, std::nullopt, true), 30);           // at least 30 s
    EXPECT_EQ(PlayerCredits::lengthSeconds(90 * minute, std::nullopt, true), 120);          // at most 120 s
    EXPECT_EQ(PlayerCredits::lengthSeconds(100 * minute, std::nullopt, false), 300);        // 5 % of a movie
    EXPECT_EQ(PlayerCredits::lengthSeconds(15 * minute, std::nullopt, false), 60);          // at least 60 s
    EXPECT_EQ(PlayerCredits::lengthSeconds(45 * minute + 30'000, std::nullopt, true), 109); // 109.2 rounds
    EXPECT_EQ(PlayerCredits::lengthSeconds(45 * minute, 90, true), 90);
}

TEST(PlayerCredits, ThePillShowsWithinTheCreditsButNotInTheirLastSeconds)
{
    const qint64 episode = 45 * minute;
    EXPECT_FALSE(PlayerCredits::due(episode - 109'000, episode, 108, false));
    EXPECT_TRUE(PlayerCredits::due(episode - 108'000, episode, 108, false));
    EXPECT_TRUE(PlayerCredits::due(episode - 3'001, episode, 108, false));
    EXPECT_FALSE(PlayerCredits::due(episode - 3'000, episode, 108, false));
    EXPECT_FALSE(PlayerCredits::due(episode - 50'000, episode, 108, true));       // ended
    EXPECT_FALSE(PlayerCredits::due(9 * minute - 30'000, 9 * minute, 60, false)); // a short film
}

TEST(PlayerCredits, GoingOnDuringTheCreditsTeachesTheTimeThatWasLeft)
{
    const qint64 episode = 45 * minute;
    EXPECT_EQ(PlayerCredits::learnedSeconds(43 * minute + 30'000, episode), 90);
    EXPECT_EQ(PlayerCredits::learnedSeconds(episode - 15'500, episode), 15);           // rounded down
    EXPECT_EQ(PlayerCredits::learnedSeconds(10 * minute, episode), std::nullopt);      // 35 min left
    EXPECT_EQ(PlayerCredits::learnedSeconds(episode - 14'000, episode), std::nullopt); // too little
    EXPECT_EQ(PlayerCredits::learnedSeconds(3 * minute, 9 * minute), std::nullopt);    // a short film
    EXPECT_EQ(PlayerCredits::learnedSeconds(7 * minute, 12 * minute), std::nullopt);   // before 60 %
}

} // namespace
