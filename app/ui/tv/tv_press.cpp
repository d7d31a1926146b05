/*
 * Turns OK, Info and Menu keys that reach this wrapper into the press and longPress signals.
 * Presses and releases both go through handleKey. It first checks that the focused item sits
 * directly inside this wrapper, then steps a small state machine over m_armed and m_longFired. The
 * implicit size follows the bottom-right corner of the children's rect.
 */
#include "ui/tv/tv_press.h"

#include "ui/tv/tv.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace zelto {
namespace {

bool isLongKey(int key)
{
    return key == Qt::Key_Menu || key == Qt::Key_Info;
}

} // namespace

TvPress::TvPress(QQuickItem *parent) : QQuickItem(parent)
{
    connect(this, &QQuickItem::childrenRectChanged, this,
            [this](const QRectF &rect) { setImplicitSize(rect.right(), rect.bottom()); });
}

void TvPress::componentComplete()
{
    QQuickItem::componentComplete();
    const QRectF rect = childrenRect(); // also starts tracking it
    setImplicitSize(rect.right(), rect.bottom());
}

void TvPress::keyPressEvent(QKeyEvent *event)
{
    handleKey(event);
}

void TvPress::keyReleaseEvent(QKeyEvent *event)
{
    handleKey(event);
}

void TvPress::handleKey(QKeyEvent *event)
{
    Fire fire = Fire::nothing;
    // An ignored event goes on to the parent items, so keys this wrapper does not want keep
    // travelling up.
    if (!concernsThis() || !handle(*event, fire)) {
        event->ignore();
        return;
    }
    event->accept();
    // Last, since a handler may close the screen and this with it.
    if (fire == Fire::press)
        emit press();
    else if (fire == Fire::longPress)
        emit longPress();
}

bool TvPress::concernsThis() const
{
    const QQuickWindow *view = window();
    const QQuickItem *focused = view ? view->activeFocusItem() : nullptr;
    if (!focused)
        return false;
    for (const QQuickItem *up = focused->parentItem(); up; up = up->parentItem()) {
        if (up == this)
            return true;
        // An enabled, tab-focusable item between the focused one and this wrapper, which is not a
        // focus scope, is another control, so the key belongs to that control and not to this
        // wrapper.
        if (up->activeFocusOnTab() && up->isEnabled() && !(up->flags() & ItemIsFocusScope))
            return false;
    }
    return false;
}

bool TvPress::handle(const QKeyEvent &event, Fire &fire)
{
    const bool down = event.type() == QEvent::KeyPress;
    if (isLongKey(event.key())) {
        if (down && !event.isAutoRepeat())
            fire = Fire::longPress;
        return true;
    }
    if (!isOk(event.key()))
        return false;
    // For a held OK, the first real press arms, the first auto-repeated press fires longPress and
    // sets m_longFired, and the final release then fires nothing. A quick tap fires press on
    // release.
    if (down && !event.isAutoRepeat()) {
        m_armed = true;
        m_longFired = false;
    } else if (down) {
        if (m_armed && !m_longFired) {
            m_longFired = true;
            fire = Fire::longPress;
        }
    } else if (!event.isAutoRepeat()) {
        // X11 sends each repeat as a release and a press, both flagged auto-repeat.
        if (m_armed && !m_longFired)
            fire = Fire::press;
        m_armed = false;
    }
    return true;
}

} // namespace zelto
