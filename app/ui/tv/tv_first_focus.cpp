#include "ui/tv/tv_first_focus.h"

#include "ui/navigator/navigator.h"
#include "ui/tv/tv_focus.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zelto {

void TvFirstFocus::offer(QQuickItem *item)
{
    if (item)
        new TvFirstFocus(item);
}

TvFirstFocus::TvFirstFocus(QQuickItem *item) : QObject(item), m_item(item)
{
    connect(item, &QQuickItem::visibleChanged, this, &TvFirstFocus::decide, Qt::QueuedConnection);
    connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) {
        if (window)
            connect(window, &QQuickWindow::activeFocusItemChanged, this, &TvFirstFocus::decide, Qt::QueuedConnection);
    });
    if (QQuickWindow *window = item->window())
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &TvFirstFocus::decide, Qt::QueuedConnection);
    // Once the screen that made it is in place.
    QMetaObject::invokeMethod(this, &TvFirstFocus::decide, Qt::QueuedConnection);
}

bool TvFirstFocus::pageHoldsTheKeys() const
{
    const QQuickWindow *window = m_item->window();
    const QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    if (!window || !focused)
        return window != nullptr;
    const Navigator *navigator = Navigator::of(m_item);
    const QQuickItem *page = navigator ? navigator->pageOf(m_item) : nullptr;
    return !page || page == focused || page->isAncestorOf(focused);
}

void TvFirstFocus::decide()
{
    if (!m_item || !m_item->isVisible() || !pageHoldsTheKeys())
        return;
    const QQuickItem *focused = m_item->window()->activeFocusItem();
    // A page that is covered or going is disabled while it stays on screen.
    if (m_item->isEnabled() && !TvFocus::isControl(focused))
        m_item->forceActiveFocus(Qt::OtherFocusReason);
    deleteLater();
}

} // namespace zelto
