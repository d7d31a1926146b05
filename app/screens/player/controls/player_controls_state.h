#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace zelto {

class PlayerLife;
class Timer;

// The controls over the picture: shown at the start and by every poke, due to hide 5 s after
// the last one, shown or hidden by a tap; a double tap beside the middle of a movie jumps. A
// poke with the focus makes the controls due to take the keys 120 ms later. Whether they hide
// and whether they take the keys then is the player's to say.
class PlayerControlsState : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    static constexpr int hideAfterMs = 5000;
    static constexpr int focusControlsAfterMs = 120;

    // live: a live channel, whose single tap acts at once.
    PlayerControlsState(PlayerLife &life, bool live, QObject *parent = nullptr);
    ~PlayerControlsState() override;

    bool visible() const { return m_visible; }

    // Shows the controls and starts the hide timer again; with focus the controls are due to
    // take the keys shortly after.
    Q_INVOKABLE void poke(bool focus = false);
    Q_INVOKABLE void hide();
    // Keeps the controls as they are, with no hide timer running (a dialog is open).
    void keep();
    // A tap on the picture; at: where, as a fraction of the width. A movie waits for a second
    // tap before it shows or hides the controls.
    Q_INVOKABLE void tapped(double at);

signals:
    void visibleChanged();
    // The hide timer ran out.
    void hideDue();
    // The controls are due to take the keys (a poke with the focus, 120 ms before).
    void keysDue();
    // A double tap asks to jump by seconds.
    void jumpWanted(int seconds);

private:
    void toggle();
    void setVisible(bool visible);

    bool m_live;
    bool m_visible = true;
    std::unique_ptr<Timer> m_hideTimer;
    std::unique_ptr<Timer> m_focusTimer;
    std::unique_ptr<Timer> m_tapTimer;
};

} // namespace zelto
