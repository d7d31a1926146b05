#pragma once

#include <QQuickItem>

namespace zelto {

// The root of the television canvas, a focus scope around the whole app. Every key that no
// control on the way took ends here: OK repeats are swallowed, an arrow (on a television also
// OK) with no control focused focuses the first one, arrows move the focus, OK and Space
// activate the focused control, and Back, Escape or the mouse back button ask to go back. Its
// window's keys are kept where the viewer sees them (TvKeysKeeper), and every row that scrolls
// sideways keeps the tile it was left on.
class TvRoot : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TvRoot(QQuickItem *parent = nullptr);

    // Activates a control as a click would: its activate() when it has one, else the click of
    // a Controls button.
    static bool activate(QQuickItem *control);

signals:
    void backRequested();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool handleKeyDown(const QKeyEvent &event);
    bool focusFirstControl(QQuickItem *focused, int key);
    void watchWindow(QQuickWindow *window);
    void onFocusChanged();

    QMetaObject::Connection m_windowWatch;
};

} // namespace zelto
