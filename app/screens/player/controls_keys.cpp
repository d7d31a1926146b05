/*
 * Moves the focus up and down the player's control rows, reading live from the player screen state
 * and poking that player after each move. Without a player, no key is handled.
 */
#include "screens/player/controls_keys.h"

#include "screens/player/player_screen_state.h"

namespace zelto {

ControlsKeys::ControlsKeys(QObject *parent) : QObject(parent) {}

ControlsKeys::Target ControlsKeys::targetOf(Row row, int key, bool live)
{
    // Live has no seek bar, so Down from the top bar goes straight to play.
    if (key == Qt::Key_Down) {
        if (row == Row::TopBar)
            return live ? Target::play : Target::seekBar;
        return row == Row::SeekBar ? Target::play : Target::none;
    }
    if (key == Qt::Key_Up) {
        // Up from the transport row reaches the seek bar for a movie, or tracks for a live
        // channel.
        if (row == Row::Transport)
            return live ? Target::tracks : Target::seekBar;
        return row == Row::SeekBar ? Target::tracks : Target::none;
    }
    return Target::none;
}

void ControlsKeys::setPlayer(PlayerScreenState *player)
{
    // Setting the same player again emits nothing.
    if (player == m_player)
        return;
    m_player = player;
    emit playerChanged();
}

void ControlsKeys::setRow(Row row)
{
    if (row == m_row)
        return;
    m_row = row;
    emit rowChanged();
}

bool ControlsKeys::handle(int key, bool autoRepeat)
{
    // With no player set, false is returned, so Up and Down are left to other handlers.
    if (!m_player)
        return false;
    const Target target = targetOf(m_row, key, m_player->live());
    if (target == Target::none)
        return false;
    // A held key is used up without moving the focus again.
    if (autoRepeat)
        return true;
    QQuickItem *entry = target == Target::play ? m_play : target == Target::seekBar ? m_seekBar : m_tracks;
    if (entry)
        entry->forceActiveFocus(Qt::OtherFocusReason);
    // The player is poked even when the entry item is gone.
    m_player->poke(false);
    return true;
}

} // namespace zelto
