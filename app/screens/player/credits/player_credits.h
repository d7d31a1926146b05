#pragma once

#include <QtGlobal>
#include <optional>

namespace zelto {

// The end credits of a movie or episode: how long they are, when the pill that skips them
// shows, and what a skip to the next episode teaches about the series. Milliseconds for
// positions, seconds for credit lengths.
namespace PlayerCredits {

// The series' learned length, else 4 % of the duration (30 to 120 s) for an episode of a
// series and 5 % (60 to 300 s) for anything else.
int lengthSeconds(qint64 durationMs, std::optional<int> learnedSeconds, bool episodeOfSeries);

// Titles of at least 10 minutes, within the credits, but not in their last 3 s nor after the end.
bool due(qint64 positionMs, qint64 durationMs, int lengthSeconds, bool completed);

// The time that was left when the viewer went on to the next episode, when it looks like
// credits: 15 to 420 s left, past 60 % of a title of at least 10 minutes.
std::optional<int> learnedSeconds(qint64 positionMs, qint64 durationMs);

} // namespace PlayerCredits

} // namespace zelto
