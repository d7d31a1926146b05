/*
 * Sums key presses into one seek: nudge moves the target and restarts the timer, the timer's fire
 * hands the target on through due, and cancel stops the timer and drops the target.
 */
#include "screens/player/seek/key_seek.h"

#include "playback/engine.h"
#include "screens/player/player_life.h"
#include "support/clock.h"

#include <algorithm>

namespace zelto {

KeySeek::KeySeek(PlayerLife &life, QObject *parent) : QObject(parent), m_timer(life.timer(this, [this] { fire(); })) {}

KeySeek::~KeySeek() = default;

void KeySeek::nudge(const Engine &engine, int seconds)
{
    const qint64 duration = engine.duration();
    // A target before the start becomes 0.
    qint64 target = std::max<qint64>(0, m_target.value_or(engine.position()) + seconds * 1000LL);
    // E.g. duration 600000 and target 599000 give 598000; a duration under 2 s gives 0.
    if (duration > 0 && target > duration - 2000)
        target = std::max<qint64>(0, duration - 2000);
    m_target = target;
    emit changed();
    // Each press restarts the wait, so the seek comes 650 ms after the last press only.
    m_timer->start(seekAfterMs);
}

void KeySeek::cancel()
{
    m_timer->stop();
    if (!std::exchange(m_target, std::nullopt))
        return;
    emit changed();
}

void KeySeek::fire()
{
    // Cleared before due, so pending is already false for those acting on due.
    const std::optional<qint64> target = std::exchange(m_target, std::nullopt);
    if (!target)
        return;
    emit changed();
    emit due(*target);
}

} // namespace zelto
