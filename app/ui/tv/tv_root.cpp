/*
 * Handles the keys that reach the root focus scope. handleKeyDown tries, in order: swallowing OK
 * repeats, opening focus on a first control, arrow moves, back keys, and activation. The first
 * case that applies decides whether the event is accepted, and releases are always ignored. When
 * the item enters a window it makes that window's keys keeper, and on each focus change it lets
 * the row around the new focus note it.
 */
#include "ui/tv/tv_root.h"

#include "ui/tv/tv.h"
#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_keys_keeper.h"
#include "ui/tv/tv_rows.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

namespace zelto {
namespace {

// The keys with which a television viewer starts moving on a screen where no control has the
// focus.
bool opensFocus(int key)
{
    return TvFocus::directionOf(key).has_value() || key == Qt::Key_Select || key == Qt::Key_Return;
}

bool isActivation(int key)
{
    return isOk(key) || key == Qt::Key_Space;
}

void sendSpace(QQuickItem *target, QEvent::Type type)
{
    QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

TvRoot::TvRoot(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope);
    // Only back-button presses are delivered to mousePressEvent, so every press it gets means
    // back.
    setAcceptedMouseButtons(Qt::BackButton);
}

bool TvRoot::activate(QQuickItem *control)
{
    if (!control)
        return false;
    // A method named activate that takes no arguments is found here, whether it is declared in C++
    // or in QML.
    if (control->metaObject()->indexOfMethod("activate()") >= 0)
        return QMetaObject::invokeMethod(control, "activate");
    if (control->inherits("QQuickAbstractButton")) {
        // A Controls button clicks when Space is released after being pressed, so both events are
        // sent in that order.
        sendSpace(control, QEvent::KeyPress);
        sendSpace(control, QEvent::KeyRelease);
        return true;
    }
    return false;
}

void TvRoot::keyPressEvent(QKeyEvent *event)
{
    event->setAccepted(handleKeyDown(*event));
}

void TvRoot::keyReleaseEvent(QKeyEvent *event)
{
    event->ignore();
}

void TvRoot::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    emit backRequested();
}

bool TvRoot::handleKeyDown(const QKeyEvent &event)
{
    const int key = event.key();
    const bool repeat = event.isAutoRepeat();
    QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
    if (isActivation(key) && repeat)
        return true; // holding OK never repeats a press
    // Runs before the arrow move, so that an arrow with no control focused focuses the first
    // control instead of moving from a scope.
    if (focusFirstControl(focused, key))
        return true;
    if (const auto direction = TvFocus::directionOf(key))
        return TvFocus::moveByKey(focused, *direction);
    if (isBackKey(key)) {
        if (!repeat)
            emit backRequested();
        return true;
    }
    // When the root itself holds the focus, activate(nullptr) returns false and the key stays
    // unaccepted.
    return isActivation(key) && activate(focused == this ? nullptr : focused);
}

// A keyboard on a computer starts with an arrow, a remote control also with OK.
bool TvRoot::focusFirstControl(QQuickItem *focused, int key)
{
    const bool opens = tvMode() ? opensFocus(key) : TvFocus::directionOf(key).has_value();
    if (!opens || TvFocus::isControl(focused))
        return false;
    return TvFocus::focusFirst(focused ? focused : this);
}

void TvRoot::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        watchWindow(value.window);
    QQuickItem::itemChange(change, value);
}

void TvRoot::watchWindow(QQuickWindow *window)
{
    // The watch on any previous window is dropped first; a null window leaves no watch.
    disconnect(m_windowWatch);
    if (!window)
        return;
    TvKeysKeeper::of(window);
    m_windowWatch = connect(window, &QQuickWindow::activeFocusItemChanged, this, &TvRoot::onFocusChanged);
}

void TvRoot::onFocusChanged()
{
    if (QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr)
        TvRows::remember(focused);
}

} // namespace zelto
