/*
 * Keeps inView current for one QQuickItem. watch rebuilds the connections to the item's window and
 * to every ancestor, then calls update. update recomputes the answer through computeInView and
 * signals only when it flips.
 */
#include "ui/widgets/item_in_view.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace zelto {

ItemInView::ItemInView(QObject *parent) : QObject(parent) {}

void ItemInView::setItem(QQuickItem *item)
{
    if (item == m_item)
        return;
    m_item = item;
    // Rewatching comes before the signal, so listeners of itemChanged already see inView for the
    // new item.
    watch();
    emit itemChanged();
}

void ItemInView::watch()
{
    for (const auto &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    if (m_item) {
        // A move to another window rebuilds the watches, since that window's size is part of the
        // test.
        m_watches.append(connect(m_item, &QQuickItem::windowChanged, this, &ItemInView::watch));
        if (QQuickWindow *window = m_item->window()) {
            m_watches.append(connect(window, &QWindow::widthChanged, this, &ItemInView::update));
            m_watches.append(connect(window, &QWindow::heightChanged, this, &ItemInView::update));
        }
    }
    // A list view scrolls by moving its content item, which is one of these.
    for (QQuickItem *up = m_item; up; up = up->parentItem()) {
        // A new parent anywhere up the chain changes which clips apply, so it rebuilds the watches
        // rather than only updating.
        m_watches.append(connect(up, &QQuickItem::parentChanged, this, &ItemInView::watch));
        for (const auto moved : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                 &QQuickItem::heightChanged, &QQuickItem::scaleChanged})
            m_watches.append(connect(up, moved, this, &ItemInView::update));
    }
    update();
}

bool ItemInView::computeInView() const
{
    const QQuickWindow *window = m_item ? m_item->window() : nullptr;
    if (!window)
        return false;
    QRectF seen = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
    // Example: an item at scene x 900 and 200 wide, in a window 1000 wide, keeps 900 to 1000 after
    // this cut and so counts as in view.
    seen &= QRectF(QPointF(), window->size());
    for (const QQuickItem *up = m_item->parentItem(); up && !seen.isEmpty(); up = up->parentItem()) {
        // Only clipping ancestors cut the rect, and the loop stops as soon as nothing is left.
        if (up->clip())
            seen &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
    }
    return !seen.isEmpty();
}

void ItemInView::update()
{
    const bool inView = computeInView();
    if (inView == m_inView)
        return;
    m_inView = inView;
    emit inViewChanged();
}

} // namespace zelto
