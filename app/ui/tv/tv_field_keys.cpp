/*
 * Keeps a television's arrow and OK keys from reaching a field until editing starts. setField
 * hooks this object's event filter and a focus watch onto the field. eventFilter passes each key
 * press to handleKeyDown, which turns OK into editing and left or right into a focus move. Losing
 * active focus resets editing through onFocusChanged.
 */
#include "ui/tv/tv_field_keys.h"

#include "ui/tv/tv.h"
#include "ui/tv/tv_focus.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>

namespace zelto {

TvFieldKeys::TvFieldKeys(QObject *parent) : QObject(parent) {}

void TvFieldKeys::setField(QQuickItem *field)
{
    if (m_field == field)
        return;
    if (m_field) {
        m_field->removeEventFilter(this);
        disconnect(m_focusWatch);
    }
    m_field = field;
    if (m_field) {
        // Before the field's own handling, which would submit on OK and move the caret.
        m_field->installEventFilter(this);
        m_focusWatch = connect(m_field, &QQuickItem::activeFocusChanged, this, &TvFieldKeys::onFocusChanged);
    }
    // Any new field, or none, starts read-only, so editing never carries over from a previous
    // field.
    setEditing(false);
    emit fieldChanged();
}

bool TvFieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || event->type() != QEvent::KeyPress || !tvMode())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!handleKeyDown(*key))
        return false;
    key->accept();
    return true;
}

bool TvFieldKeys::handleKeyDown(const QKeyEvent &event)
{
    // While editing, every key goes to the field unfiltered, so the caret and submitting work as
    // usual.
    if (m_editing)
        return false;
    if (isOk(event.key())) {
        // An auto-repeated OK is still swallowed, but it neither restarts editing nor asks for the
        // keyboard again.
        if (!event.isAutoRepeat()) {
            setEditing(true);
            // Once the field is editable, which the next turn of the event loop shows.
            QMetaObject::invokeMethod(
                this, [] { QGuiApplication::inputMethod()->show(); }, Qt::QueuedConnection);
        }
        return true;
    }
    const auto direction = TvFocus::directionOf(event.key());
    // A nullopt from a non-arrow key fails both tests, so it falls through to the field along with
    // up and down.
    if (direction != TvDirection::left && direction != TvDirection::right)
        return false;
    // moveFrom is called directly because moveByKey would let a text input keep left and right.
    // The key is consumed even when no target is found.
    TvFocus::moveFrom(m_field, *direction);
    return true;
}

void TvFieldKeys::setEditing(bool editing)
{
    if (m_editing == editing)
        return;
    m_editing = editing;
    emit editingChanged();
}

void TvFieldKeys::onFocusChanged(bool focused)
{
    if (!focused)
        setEditing(false);
}

} // namespace zelto
