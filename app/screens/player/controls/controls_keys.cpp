/*
 * Moves the focus up and down the player's control rows. It focuses the entry control that the
 * page gave for the row it reaches, then pokes the controls' state so they stay shown.
 */
#include "screens/player/controls/controls_keys.h"

namespace zelto {

ControlsKeys::ControlsKeys(QObject *parent) : QObject(parent) {}

ControlsKeys::Target ControlsKeys::targetOf(Row row, int key, bool live)
{
    // Movie: TopBar to SeekBar to the transport row's play. Live: TopBar goes straight to play.
    if (key == Qt::Key_Down) {
        if (row == Row::TopBar)
            return live ? Target::play : Target::seekBar;
        return row == Row::SeekBar ? Target::play : Target::none;
    }
    if (key == Qt::Key_Up) {
        // Up from the transport row reaches the seek bar for a movie, or tracks for a live
        // channel. Up from TopBar and Down from the transport row have nowhere to go.
        if (row == Row::Transport)
            return live ? Target::tracks : Target::seekBar;
        return row == Row::SeekBar ? Target::tracks : Target::none;
    }
    return Target::none;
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
    const Target target = targetOf(m_row, key, m_live);
    if (target == Target::none)
        return false;
    // A held key counts as handled, so nothing else acts on it, but the focus does not move again.
    if (autoRepeat)
        return true;
    // When the entry item is gone, the focus stays where it is, but the controls are still poked.
    QQuickItem *entry = target == Target::play ? m_play : target == Target::seekBar ? m_seekBar : m_tracks;
    if (entry)
        entry->forceActiveFocus(Qt::OtherFocusReason);
    if (m_controls)
        m_controls->poke(false);
    return true;
}

} // namespace zelto
