#pragma once

#include <QObject>
#include <functional>
#include <memory>

namespace zelto {

class Timer;

// The controls over the picture: shown at the start and by every poke, hidden 5 s after the
// last one unless the player keeps them up, shown or hidden by a tap; a double tap beside the
// middle of a movie jumps. A poke with the focus gives the keys to the controls' first control
// 120 ms later, when the player lets them have the keys then.
class PlayerControlsState : public QObject
{
    Q_OBJECT

public:
    static constexpr int hideAfterMs = 5000;
    static constexpr int focusControlsAfterMs = 120;

    // mayHide: nothing keeps the controls up when the hide timer ends; mayTakeKeys: the
    // controls may have the keys when a poke asked for them.
    PlayerControlsState(std::function<bool()> mayHide, std::function<bool()> mayTakeKeys, QObject *parent = nullptr);
    ~PlayerControlsState() override;

    bool visible() const { return m_visible; }

    // Shows the controls and starts the hide timer again; with focus the first control takes
    // the keys shortly after.
    void poke(bool focus = false);
    void hide();
    // Keeps the controls as they are, with no hide timer running (a dialog is open).
    void keep();
    // A tap on the picture; at: where, as a fraction of the width. A movie waits for a second
    // tap before it shows or hides the controls.
    void tapped(double at, bool live);
    // The player closed: no timer fires any more.
    void stop();

signals:
    void changed();
    // The first control of the controls is to take the keys.
    void keysWanted();
    // A double tap asks to jump by seconds.
    void jumpWanted(int seconds);

private:
    void toggle();

    std::function<bool()> m_mayHide;
    std::function<bool()> m_mayTakeKeys;
    bool m_visible = true;
    std::unique_ptr<Timer> m_hideTimer;
    std::unique_ptr<Timer> m_focusTimer;
    std::unique_ptr<Timer> m_tapTimer;
};

} // namespace zelto
