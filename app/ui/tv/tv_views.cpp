#include "ui/tv/tv_views.h"

#include "ui/tv/tv_pager.h"

#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

// ItemView.Contain and GridView.FlowTopToBottom.
constexpr int containMode = 4;
constexpr int flowTopToBottom = 1;

bool isView(const QQuickItem *item)
{
    return item->inherits("QQuickListView") || item->inherits("QQuickGridView");
}

bool isHorizontal(TvDirection direction)
{
    return direction == TvDirection::left || direction == TvDirection::right;
}

bool isForward(TvDirection direction)
{
    return direction == TvDirection::right || direction == TvDirection::down;
}

QQuickItem *delegateAt(QQuickItem *view, int index)
{
    QQuickItem *delegate = nullptr;
    if (index >= 0)
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, delegate), Q_ARG(int, index));
    return delegate;
}

// The index of the delegate of view that holds item; -1 when item lies in none (a header).
int indexOfDelegate(QQuickItem *view, const QQuickItem *item)
{
    const auto *content = view->property("contentItem").value<QQuickItem *>();
    const QQuickItem *delegate = item;
    while (delegate && delegate->parentItem() != content)
        delegate = delegate->parentItem();
    if (!delegate)
        return -1;
    const QPointF centre = delegate->position() + QPointF(delegate->width() / 2, delegate->height() / 2);
    int index = -1;
    QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(double, centre.x()),
                              Q_ARG(double, centre.y()));
    return delegateAt(view, index) == delegate ? index : -1;
}

// A grid fills lines (rows, or columns when it flows from top to bottom) of as many cells as
// fit, as the grid lays them out. A move along a line goes to the next cell on it; a move
// across goes to the cell at the same place on the next line, or to the last cell when that
// line is shorter.
int nextInGrid(const QQuickItem *grid, int index, int count, TvDirection direction)
{
    const bool topToBottom = grid->property("flow").toInt() == flowTopToBottom;
    const qreal size = topToBottom ? grid->height() : grid->width();
    const qreal cell = grid->property(topToBottom ? "cellHeight" : "cellWidth").toReal();
    const int perLine = cell > 0 ? std::max(1, int(std::floor(size / cell))) : 1;
    const bool alongLine = isHorizontal(direction) != topToBottom;
    if (alongLine) {
        const int next = index + (isForward(direction) ? 1 : -1);
        return next >= 0 && next < count && next / perLine == index / perLine ? next : -1;
    }
    if (!isForward(direction))
        return index >= perLine ? index - perLine : -1;
    if (index / perLine >= (count - 1) / perLine)
        return -1;
    return std::min(index + perLine, count - 1);
}

// The index a move from the delegate at index goes to in view, -1 when the move leaves it.
int nextIndex(const QQuickItem *view, int index, TvDirection direction)
{
    const int count = view->property("count").toInt();
    if (view->inherits("QQuickGridView"))
        return nextInGrid(view, index, count, direction);
    const bool horizontalList = view->property("orientation").toInt() == Qt::Horizontal;
    if (horizontalList != isHorizontal(direction))
        return -1;
    const int next = index + (isForward(direction) ? 1 : -1);
    return next >= 0 && next < count ? next : -1;
}

} // namespace

TvViews::Step TvViews::step(const QQuickItem *item, TvDirection direction)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        if (!isView(up) || TvPager::isPager(up))
            continue;
        const int index = indexOfDelegate(up, item);
        const int next = index < 0 ? -1 : nextIndex(up, index, direction);
        if (next < 0)
            continue;
        if (!delegateAt(up, next))
            QMetaObject::invokeMethod(up, "positionViewAtIndex", Q_ARG(int, next), Q_ARG(int, containMode));
        if (QQuickItem *delegate = delegateAt(up, next))
            return {delegateAt(up, index), delegate};
    }
    return {};
}

} // namespace zelto
