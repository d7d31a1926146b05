/*
 * Keeps whether the player's controls show, driven by three timers from the player's life. The
 * hide and focus timers only emit signals for the player to act on. A movie's single tap toggles
 * the controls only after the double-click interval passes with no second tap.
 */
#include "screens/player/controls/player_controls_state.h"

#include "screens/player/player_life.h"
#include "support/clock.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace zelto {

PlayerControlsState::PlayerControlsState(PlayerLife &life, bool live, QObject *parent)
    : QObject(parent), m_live(live), m_hideTimer(life.timer(this, [this] { emit hideDue(); })),
      m_focusTimer(life.timer(this, [this] { emit keysDue(); })), m_tapTimer(life.timer(this, [this] { toggle(); }))
{}

PlayerControlsState::~PlayerControlsState() = default;

void PlayerControlsState::poke(bool focus)
{
    // The hide countdown begins again from the full 5 s on every poke.
    m_hideTimer->stop();
    setVisible(true);
    if (focus)
        m_focusTimer->start(focusControlsAfterMs);
    m_hideTimer->start(hideAfterMs);
}

void PlayerControlsState::hide()
{
    m_hideTimer->stop();
    setVisible(false);
}

void PlayerControlsState::keep()
{
    m_hideTimer->stop();
}

void PlayerControlsState::tapped(double at)
{
    // Live channels toggle at once and have no double-tap jump.
    if (m_live)
        return toggle();
    // A first tap starts the wait; if it runs out, the timer toggles the controls.
    if (!m_tapTimer->isActive())
        return m_tapTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // A second tap cancels the pending toggle. A tap in the left 35 % jumps back 10 s, in the
    // right 35 % forward 10 s, and in the middle does nothing; e.g. at 0.2 it jumps back.
    m_tapTimer->stop();
    if (at < 0.35)
        emit jumpWanted(-10);
    else if (at > 0.65)
        emit jumpWanted(10);
}

void PlayerControlsState::toggle()
{
    if (m_visible)
        hide();
    else
        poke();
}

void PlayerControlsState::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit visibleChanged();
}

} // namespace zelto
