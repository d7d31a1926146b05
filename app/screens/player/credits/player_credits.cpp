/*
 * Turns positions and durations into a credit length, into whether the skip pill is due, and into
 * a length learned from a skip. These are stateless functions of their arguments.
 */
#include "screens/player/credits/player_credits.h"

#include <QtMath>
#include <algorithm>

namespace zelto::PlayerCredits {

namespace {

constexpr qint64 shortestTitleMs = 600'000;

} // namespace

int lengthSeconds(qint64 durationMs, std::optional<int> learnedSeconds, bool episodeOfSeries)
{
    if (learnedSeconds)
        return *learnedSeconds;
    // Integer division drops the partial second first. Example: a 2,700 s episode gives 108 s; a
    // 7,200 s movie gives 360, clamped to 300.
    const double seconds = static_cast<double>(durationMs / 1000);
    if (episodeOfSeries)
        return qRound(std::clamp(0.04 * seconds, 30.0, 120.0));
    return qRound(std::clamp(0.05 * seconds, 60.0, 300.0));
}

bool due(qint64 positionMs, qint64 durationMs, int lengthSeconds, bool completed)
{
    const qint64 remainingMs = durationMs - positionMs;
    // With a length of 108 s, the pill shows from 108 s left down to just over 3 s left, and never
    // for titles under 10 minutes.
    return durationMs >= shortestTitleMs && remainingMs > 3000 && remainingMs <= lengthSeconds * 1000LL && !completed;
}

std::optional<int> learnedSeconds(qint64 positionMs, qint64 durationMs)
{
    const qint64 remainingMs = durationMs - positionMs;
    // Example: a 2,700 s title skipped with 120 s left is past 60 % (1,620 s), so it teaches 120.
    if (durationMs < shortestTitleMs || remainingMs < 15'000 || remainingMs > 420'000 ||
        positionMs <= durationMs * 6 / 10)
        return std::nullopt;
    return static_cast<int>(remainingMs / 1000);
}

} // namespace zelto::PlayerCredits
