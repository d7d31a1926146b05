/*
 * Follows the end of a title for one player. follow recomputes whether the skip pill shows on each
 * call, and dismiss hides it for the rest of this object's life. The next-episode countdown ticks
 * once a second on a timer from the player's life. learn stores how long the credits were when the
 * viewer moved on.
 */
#include "screens/player/credits/end_credits.h"

#include "playback/engine.h"
#include "screens/player/credits/player_credits.h"
#include "screens/player/player_life.h"
#include "state/app_state.h"

namespace zelto {

EndCredits::EndCredits(PlayerLife &life, const PlayerScreen &screen, QObject *parent)
    : QObject(parent), m_seriesId(screen.seriesId()), m_countdownTimer(life.timer(
                                                          this, [this] { tick(); }, false))
{}

EndCredits::~EndCredits() = default;

void EndCredits::follow(const Engine &engine, AppState *app)
{
    // A learned length exists only for a series and only when app is given; otherwise the length
    // is estimated from the duration.
    const std::optional<int> learned = m_seriesId && app ? app->outroOf(*m_seriesId) : std::nullopt;
    const int length = PlayerCredits::lengthSeconds(engine.duration(), learned, m_seriesId.has_value());
    // Once dismissed, the pill stays hidden even if the viewer seeks back into the credits.
    const bool shown =
        !m_dismissed && PlayerCredits::due(engine.position(), engine.duration(), length, engine.completed());
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

void EndCredits::dismiss()
{
    m_dismissed = true;
    // exchange returns the old value, so the signal fires only if the pill was showing.
    if (std::exchange(m_shown, false))
        emit shownChanged();
}

void EndCredits::startCountdown()
{
    // Starting again resets to 8 s; the card reads 8 at once and 7 after the first tick.
    m_countdownTimer->stop();
    m_countdown = countdownSeconds;
    emit countdownChanged();
    m_countdownTimer->start(1000);
}

void EndCredits::stopCountdown()
{
    m_countdownTimer->stop();
    // Signals only when a countdown was running.
    if (std::exchange(m_countdown, 0) != 0)
        emit countdownChanged();
}

void EndCredits::tick()
{
    --m_countdown;
    emit countdownChanged();
    // At 0 the timer stops and countdownEnded fires once; countdownProgress then reads (8 - 0) / 8
    // = 1.
    if (m_countdown < 1) {
        m_countdownTimer->stop();
        emit countdownEnded();
    }
}

void EndCredits::learn(const Engine &engine, AppState *app) const
{
    if (!m_seriesId || !app)
        return;
    // Only a position that looks like credits teaches the series a length.
    if (const std::optional<int> learned = PlayerCredits::learnedSeconds(engine.position(), engine.duration()))
        app->setOutro(*m_seriesId, *learned);
}

} // namespace zelto
