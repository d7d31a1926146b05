/*
 * Treats a flickable that scrolls sideways as a single row for moves up and down. reach widens an
 * item's rect to its row's rect. remember stores the last focused tile on the row as a dynamic
 * property. entry sends a move that enters the row from outside to that tile while it is wholly in
 * view, else to the leftmost candidate that is wholly in view.
 */
#include "ui/tv/tv_rows.h"

#include "ui/tv/tv_focus.h"

#include <QPointer>
#include <QQuickItem>

namespace zelto {
namespace {

// The tile is stored behind a QPointer, so the property reads as null once that tile is destroyed.
constexpr char lastFocusProperty[] = "_tvLastFocus";
// Flickable.HorizontalFlick.
constexpr int horizontalFlick = 1;
// Rounding of laid-out positions.
constexpr qreal slack = 0.5;

bool isVertical(TvDirection direction)
{
    return direction == TvDirection::up || direction == TvDirection::down;
}

// A horizontal list, or a scroller that only flicks sideways.
bool scrollsSideways(const QQuickItem *scroller)
{
    if (scroller->inherits("QQuickListView"))
        return scroller->property("orientation").toInt() == Qt::Horizontal;
    // A grid never counts, and another flickable counts only when it flicks solely sideways.
    return !scroller->inherits("QQuickGridView") && scroller->property("flickableDirection").toInt() == horizontalFlick;
}

bool whollyInView(const QQuickItem *row, const QQuickItem *item)
{
    const QRectF view = TvFocus::sceneRect(row);
    const QRectF rect = TvFocus::sceneRect(item);
    // Half a pixel of slack: a tile whose left edge is at 99.6 in a view starting at 100 still
    // counts as wholly in view.
    return rect.left() >= view.left() - slack && rect.right() <= view.right() + slack;
}

QQuickItem *lastFocusOf(const QQuickItem *row)
{
    return qobject_cast<QQuickItem *>(row->property(lastFocusProperty).value<QPointer<QObject>>().data());
}

} // namespace

QQuickItem *TvRows::rowOf(const QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        // Only the nearest flickable decides. An item whose nearest flickable scrolls vertically
        // has no row, even when a sideways flickable lies further out.
        if (up->inherits("QQuickFlickable"))
            return scrollsSideways(up) ? up : nullptr;
    }
    return nullptr;
}

QRectF TvRows::reach(const QQuickItem *item, TvDirection direction)
{
    const QRectF rect = TvFocus::sceneRect(item);
    const QQuickItem *row = isVertical(direction) ? rowOf(item) : nullptr;
    return row ? rect.united(TvFocus::sceneRect(row)) : rect;
}

void TvRows::remember(QQuickItem *focused)
{
    if (QQuickItem *row = rowOf(focused))
        row->setProperty(lastFocusProperty, QVariant::fromValue(QPointer<QObject>(focused)));
}

QQuickItem *TvRows::entry(QQuickItem *target, const QQuickItem *from, const QList<QQuickItem *> &candidates,
                          TvDirection direction)
{
    QQuickItem *row = isVertical(direction) ? rowOf(target) : nullptr;
    // A sideways move, or a move that starts inside the row, keeps the chosen target.
    if (!row || row->isAncestorOf(from))
        return target;
    QQuickItem *first = nullptr;
    QQuickItem *left = lastFocusOf(row);
    for (QQuickItem *candidate : candidates) {
        if (!row->isAncestorOf(candidate) || !whollyInView(row, candidate))
            continue;
        if (candidate == left)
            return candidate;
        if (!first || TvFocus::sceneRect(candidate).left() < TvFocus::sceneRect(first).left())
            first = candidate;
    }
    return first ? first : target;
}

} // namespace zelto
