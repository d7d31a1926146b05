/*
 * Keeps the controls shown or hidden with three single-shot timers. Each poke shows them and
 * restarts the hide timer, which hide, keep and stop stop. The focus timer asks for the keys only
 * if the controls are still visible then. On a movie the tap timer waits one double-click
 * interval: alone, the tap toggles; a second tap jumps instead.
 */
#include "screens/player/player_controls_state.h"

#include "support/clock.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace zelto {

namespace {

std::unique_ptr<Timer> singleShot(QObject *receiver, std::function<void()> fired)
{
    auto timer = makeTimer();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &Timer::timeout, receiver, std::move(fired));
    return timer;
}

} // namespace

PlayerControlsState::PlayerControlsState(std::function<bool()> mayHide, std::function<bool()> mayTakeKeys,
                                         QObject *parent)
    : QObject(parent), m_mayHide(std::move(mayHide)), m_mayTakeKeys(std::move(mayTakeKeys))
{
    m_hideTimer = singleShot(this, [this] {
        // When mayHide refuses, the controls stay up with no timer running until the next poke.
        if (m_mayHide())
            hide();
    });
    m_focusTimer = singleShot(this, [this] {
        if (m_visible && m_mayTakeKeys())
            emit keysWanted();
    });
    m_tapTimer = singleShot(this, [this] { toggle(); });
}

PlayerControlsState::~PlayerControlsState() = default;

void PlayerControlsState::poke(bool focus)
{
    m_hideTimer->stop();
    if (!m_visible) {
        m_visible = true;
        // changed is emitted only on a real switch from hidden to shown.
        emit changed();
    }
    if (focus)
        m_focusTimer->start(focusControlsAfterMs);
    m_hideTimer->start(hideAfterMs);
}

void PlayerControlsState::hide()
{
    m_hideTimer->stop();
    if (!m_visible)
        return;
    m_visible = false;
    emit changed();
}

void PlayerControlsState::keep()
{
    m_hideTimer->stop();
}

void PlayerControlsState::tapped(double at, bool live)
{
    if (live)
        return toggle();
    // A first tap only starts the wait; if no second tap comes, the timer's toggle runs.
    if (!m_tapTimer->isActive())
        return m_tapTimer->start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    m_tapTimer->stop();
    // A second tap within the wait cancels the toggle: at 0.2 it jumps back 10 s, at 0.8 forward
    // 10 s, and at 0.5 nothing happens.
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

void PlayerControlsState::stop()
{
    // Visibility stays as it was; only pending work ends.
    for (Timer *timer : {m_hideTimer.get(), m_focusTimer.get(), m_tapTimer.get()})
        timer->stop();
}

} // namespace zelto
