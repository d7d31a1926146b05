/*
 * Decides which part of the player screen receives key input and publishes it as owner. Overlays
 * (dialog, side list, error panel, countdown) are derived in update from the objects given to the
 * constructor, in that priority. Beneath them stays m_chosen, set by choose from the viewer's
 * moves through took, or by signals from the controls, credits, start-over offer and side list.
 * Every signal that can change either part ends in update, which emits ownerChanged only when the
 * result differs.
 */
#include "screens/player/keys/key_owner.h"

#include "screens/player/controls/player_controls_state.h"
#include "screens/player/credits/end_credits.h"
#include "screens/player/dialogs/player_dialogs.h"
#include "screens/player/lists/player_zapping.h"
#include "screens/player/seek/key_seek.h"
#include "screens/player/session/player_session.h"
#include "ui/tv/tv.h"

namespace zelto {

PlayerKeyOwner::PlayerKeyOwner(const PlayerSession &session, const PlayerControlsState &controls,
                               const KeySeek &keySeek, const PlayerZapping &zapping, const EndCredits &credits,
                               const PlayerDialogs &dialogs, QObject *parent)
    : QObject(parent), m_session(session), m_controls(controls), m_keySeek(keySeek), m_zapping(zapping),
      m_credits(credits), m_dialogs(dialogs)
{
    connect(&dialogs, &PlayerDialogs::openChanged, this, &PlayerKeyOwner::update);
    connect(&session, &PlayerSession::errorChanged, this, &PlayerKeyOwner::update);
    // A side list that closes gives the keys to the root, or to what it covered.
    connect(&zapping, &PlayerZapping::openChanged, this, [this] {
        // std::exchange returns the old state, so the root is chosen only on a change from open to
        // closed, not on opening or on repeated closed signals.
        if (std::exchange(m_listOpen, m_zapping.listOpen()) && !m_listOpen)
            choose(Part::Root);
        update();
    });
    // So does the countdown, cancelled.
    connect(&credits, &EndCredits::countdownChanged, this, [this] {
        // Same pattern: only a countdown that was running and has stopped hands the keys back to
        // the root.
        if (std::exchange(m_counting, m_credits.countdown() > 0) && !m_counting)
            choose(Part::Root);
        update();
    });
    connect(&credits, &EndCredits::shownChanged, this, &PlayerKeyOwner::onCredits);
    connect(&session, &PlayerSession::startOverOfferedChanged, this, [this] {
        if (!m_session.startOverOffered())
            pillGone(Part::StartOver);
    });
    connect(&controls, &PlayerControlsState::keysDue, this, [this] {
        // The controls take the keys only when no side list or error covers them; an open dialog
        // or countdown still wins in update.
        if (m_controls.visible() && !m_zapping.listOpen() && !m_session.error())
            choose(Part::Controls);
    });
    connect(&controls, &PlayerControlsState::visibleChanged, this, [this] {
        // Hiding the controls while they held the keys returns them to the root; any other chosen
        // part stays.
        if (!m_controls.visible() && m_chosen == Part::Controls)
            choose(Part::Root);
    });
}

void PlayerKeyOwner::took(Part part)
{
    // Overlay parts are ignored since update derives them; recording one in m_chosen would keep it
    // owner after it closed.
    if (!isOverlay(part))
        choose(part);
}

// The parts laid over the picture get the keys by what they show, never by a choice.
bool PlayerKeyOwner::isOverlay(Part part) const
{
    return part == Part::Countdown || part == Part::ErrorPanel || part == Part::SideList || part == Part::Dialog;
}

void PlayerKeyOwner::choose(Part part)
{
    m_chosen = part;
    update();
}

void PlayerKeyOwner::pillGone(Part pill)
{
    // A pill that was not the chosen part leaves the choice alone.
    if (m_chosen == pill)
        choose(m_controls.visible() ? Part::Controls : Part::Root);
}

// On a television the credits pill takes the keys as it comes, unless the viewer is seeking.
void PlayerKeyOwner::onCredits()
{
    if (!m_credits.shown())
        return pillGone(Part::Credits);
    // The pill takes the keys only on a television and only while no key seek is pending.
    if (tvMode() && !m_keySeek.pending())
        choose(Part::Credits);
}

void PlayerKeyOwner::update()
{
    // Example: with Controls chosen and a dialog open, the owner is Dialog; when the dialog closes
    // the owner falls back to Controls, since m_chosen was never touched.
    Part owner = m_chosen;
    if (m_dialogs.isOpen())
        owner = Part::Dialog;
    else if (m_zapping.listOpen())
        owner = Part::SideList;
    else if (m_session.error())
        owner = Part::ErrorPanel;
    else if (m_credits.countdown() > 0)
        owner = Part::Countdown;
    if (owner == m_owner)
        return;
    m_owner = owner;
    emit ownerChanged();
}

} // namespace zelto
