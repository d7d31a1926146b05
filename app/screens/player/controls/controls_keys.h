#pragma once

#include "screens/player/controls/player_controls_state.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace zelto {

// Up and Down between the rows of the player's controls: the top bar, the seek bar and the
// transport row. A movie's column is top bar, seek bar, transport row; a live channel has no
// seek bar. Left and Right within a row are the focus kit's. The controls give it the control
// each row is entered at, and the controls' state that a move keeps up.
class ControlsKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(zelto::PlayerControlsState *controlsState MEMBER m_controls NOTIFY controlsChanged)
    Q_PROPERTY(bool live MEMBER m_live NOTIFY controlsChanged)
    Q_PROPERTY(Row row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(QQuickItem *play MEMBER m_play NOTIFY entriesChanged)
    Q_PROPERTY(QQuickItem *seekBar MEMBER m_seekBar NOTIFY entriesChanged)
    Q_PROPERTY(QQuickItem *tracks MEMBER m_tracks NOTIFY entriesChanged)

public:
    enum class Row { TopBar, SeekBar, Transport };
    Q_ENUM(Row)
    enum class Target { none, play, seekBar, tracks };

    explicit ControlsKeys(QObject *parent = nullptr);

    // Where Up or Down from row leads; none for every other key and where the column ends.
    static Target targetOf(Row row, int key, bool live);

    Row row() const { return m_row; }
    void setRow(Row row);

    // Moves the focus for a key press in the row and shows the controls; true when the key was
    // Up or Down with somewhere to go. Held keys do not repeat the move but are used up.
    Q_INVOKABLE bool handle(int key, bool autoRepeat);

signals:
    void controlsChanged();
    void rowChanged();
    void entriesChanged();

private:
    QPointer<PlayerControlsState> m_controls;
    bool m_live = false;
    Row m_row = Row::TopBar;
    QPointer<QQuickItem> m_play;
    QPointer<QQuickItem> m_seekBar;
    QPointer<QQuickItem> m_tracks;
};

} // namespace zelto
