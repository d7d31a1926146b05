// The end of a title as the player acts on it: skipping the credits, the countdown's card and
// the hand-over to the next episode through the player gate.
#include "screens/player/player_gate.h"
#include "screens/player/player_screen_state.h"
#include "state/app_state.h"

namespace zelto {

void PlayerScreenState::skipOutro()
{
    m_credits.dismiss();
    if (hasNext())
        return goNext();
    const qint64 duration = engine() ? engine()->duration() : 0;
    const QPointer<AppState> app = m_app;
    const std::optional<QString> positionKey = m_screen.posKey;
    leave();
    // Skipping the credits of the last title counts as watched to the end.
    if (app && positionKey && duration > 0)
        app->savePosition(*positionKey, duration / 1000.0, duration / 1000.0);
}

// Going on while the credits run teaches the series how long its credits are: the time that
// was left. The next episode opens once this player is gone and the gate is free again.
void PlayerScreenState::goNext()
{
    if (engine())
        m_credits.learn(*engine(), m_app);
    m_credits.stopCountdown();
    std::function<void()> next = m_screen.onNext;
    close();
    removePage();
    if (next)
        PlayerGate::whenIdle(std::move(next));
}

} // namespace zelto
