// The end credits and the next episode: the pill that skips the credits, the countdown after
// an episode's end and the hand-over to the next episode through the player gate.
#include "screens/player/player_credits.h"
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "state/app_state.h"
#include "support/clock.h"
#include "ui/tv/tv.h"

namespace zelto {

void PlayerScreenState::checkCredits()
{
    const Engine *engine = m_engine.get();
    const std::optional<QString> series = m_screen.seriesId();
    const std::optional<int> learned = series && m_app ? m_app->outroOf(*series) : std::nullopt;
    const int length = PlayerCredits::lengthSeconds(engine->duration(), learned, series.has_value());
    const bool shown =
        !m_creditsDismissed && PlayerCredits::due(engine->position(), engine->duration(), length, engine->completed());
    if (shown == m_creditsShown || !mounted())
        return;
    const QQuickItem *pill = focusNode(QStringLiteral("outro"));
    const bool pillHadFocus = pill && pill->hasActiveFocus();
    m_creditsShown = shown;
    emit changed();
    if (shown && tvMode() && !m_pendingSeek)
        focusLater([this] { return m_creditsShown ? QStringLiteral("outro") : QString(); });
    if (!shown && pillHadFocus)
        focusLater([this] { return m_controlsVisible ? QStringLiteral("seekbar") : QStringLiteral("player"); });
}

void PlayerScreenState::skipOutro()
{
    m_creditsDismissed = true;
    m_creditsShown = false;
    emit changed();
    if (hasNext())
        return goNext();
    const qint64 duration = m_engine ? m_engine->duration() : 0;
    const QPointer<AppState> app = m_app;
    const std::optional<QString> positionKey = m_screen.posKey;
    leave();
    // Skipping the credits of the last title counts as watched to the end.
    if (app && positionKey && duration > 0)
        app->savePosition(*positionKey, duration / 1000.0, duration / 1000.0);
}

void PlayerScreenState::startCountdown()
{
    m_countdownTimer->stop();
    m_countdown = countdownSeconds;
    emit changed();
    m_countdownTimer->start(1000);
}

void PlayerScreenState::countdownTick()
{
    if (!mounted()) {
        m_countdownTimer->stop();
        return;
    }
    --m_countdown;
    emit changed();
    if (m_countdown < 1) {
        m_countdownTimer->stop();
        goNext();
    }
}

void PlayerScreenState::cancelCountdown()
{
    m_countdownTimer->stop();
    m_countdown = 0;
    emit changed();
    focus(QStringLiteral("player"));
}

// Going on while the credits run teaches the series how long its credits are: the time that
// was left. The next episode opens once this player is gone and the gate is free again.
void PlayerScreenState::goNext()
{
    const std::optional<QString> series = m_screen.seriesId();
    if (series && m_app && m_engine) {
        if (const std::optional<int> learned =
                PlayerCredits::learnedSeconds(m_engine->position(), m_engine->duration()))
            m_app->setOutro(*series, *learned);
    }
    m_countdownTimer->stop();
    std::function<void()> next = m_screen.onNext;
    close();
    removePage();
    if (next)
        PlayerGate::whenIdle(std::move(next));
}

} // namespace zelto
