#pragma once

#include "player_fixture.h"

#include <QPointF>
#include <optional>

namespace zelto::testing {

// The player's overlays over fake engines (or real ones), with the pointer of a mouse.
class OverlayTest : public PlayerTest
{
protected:
    explicit OverlayTest(bool fakeEngines = true) : PlayerTest(fakeEngines) {}

    // Opens screen through the gate and waits until its engine was made and the player has the
    // focus and its page has come in; a fake engine then has been asked to open it. After a
    // close, fake time moves on while the closed player stops.
    Engine *open(PlayerScreen request, bool afterAClose = false);
    FakeEngine *openFake(PlayerScreen request, bool afterAClose = false);
    // The visible item of that name, or none.
    QQuickItem *shown(const QString &name) const;
    // A point of the item at (fx, fy) of its size, in the window.
    QPoint pointIn(const QString &name, double fx, double fy = 0.5) const;
    void mouseDown(QPoint at);
    void mouseMove(QPoint to);
    void mouseUp(QPoint at);
    // Shows the controls with the focus on their first control (after the focus delay), faded in.
    void focusControls();

    std::optional<RunningTask<void>> attempt;
};

} // namespace zelto::testing
