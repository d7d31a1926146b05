/*
 * Moves key focus between controls on a television. candidates walks the item tree for eligible
 * controls, and groupOf bounds the search at the nearest TvScope. moveFrom tries the list or grid
 * step from TvViews first, then the whole group, handing scene rectangles and reaches to
 * chooseInDirection. focus gives the winner active focus and scrolls it into view.
 */
#include "ui/tv/tv_focus.h"

#include "ui/tv/tv_rows.h"
#include "ui/tv/tv_scope.h"
#include "ui/tv/tv_scroll.h"
#include "ui/tv/tv_views.h"

#include <QQuickItem>

namespace zelto {
namespace {

void collect(QQuickItem *item, QList<QQuickItem *> &into)
{
    // A hidden or disabled item prunes its whole subtree, so no control below it is collected.
    if (!item->isVisible() || !item->isEnabled())
        return;
    for (QQuickItem *child : item->childItems())
        collect(child, into);
    // Appending after the recursion puts descendants before their ancestor.
    if (TvFocus::isCandidate(item))
        into.append(item);
}

QList<QQuickItem *> inside(const QQuickItem *outer, const QList<QQuickItem *> &items)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : items) {
        // An item counts as inside outer when it is outer itself or any descendant of it.
        if (item == outer || outer->isAncestorOf(item))
            found.append(item);
    }
    return found;
}

QQuickItem *chooseFrom(const QQuickItem *from, const QList<QQuickItem *> &pool, TvDirection direction)
{
    QList<TvTarget> targets;
    targets.reserve(pool.size());
    for (const QQuickItem *other : pool)
        targets.append({TvFocus::sceneRect(other), TvRows::reach(other, direction)});
    const int chosen = chooseInDirection(TvFocus::sceneRect(from), targets, direction);
    // The index maps straight back to pool, since targets were appended in pool order.
    return chosen < 0 ? nullptr : pool[chosen];
}

} // namespace

bool TvFocus::isControl(const QQuickItem *item)
{
    return item && item->activeFocusOnTab();
}

bool TvFocus::isCandidate(const QQuickItem *item)
{
    return isControl(item) && item->isVisible() && item->isEnabled() && item->width() > 0 && item->height() > 0;
}

QList<QQuickItem *> TvFocus::candidates(QQuickItem *scope)
{
    QList<QQuickItem *> found;
    if (!scope)
        return found;
    for (QQuickItem *child : scope->childItems())
        collect(child, found);
    return found;
}

QQuickItem *TvFocus::groupOf(QQuickItem *item)
{
    QQuickItem *group = item;
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
        // group takes each parent in turn, so without a TvScope the walk ends at the root. An item
        // with no parent returns itself, and a null item returns null.
        group = up;
        if (qobject_cast<TvScope *>(up))
            break;
    }
    return group;
}

QRectF TvFocus::sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

std::optional<TvDirection> TvFocus::directionOf(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return TvDirection::up;
    case Qt::Key_Down:
        return TvDirection::down;
    case Qt::Key_Left:
        return TvDirection::left;
    case Qt::Key_Right:
        return TvDirection::right;
    default:
        return std::nullopt;
    }
}

bool TvFocus::keepsKey(const QQuickItem *item, TvDirection direction)
{
    const bool horizontal = direction == TvDirection::left || direction == TvDirection::right;
    // inherits matches by class name, so subclasses of these text items also keep left and right.
    return horizontal && item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool TvFocus::focusFirst(QQuickItem *scope)
{
    const QList<QQuickItem *> found = candidates(scope);
    if (found.isEmpty())
        return false;
    focus(found.first());
    return true;
}

bool TvFocus::moveFrom(QQuickItem *item, TvDirection direction)
{
    if (!item)
        return false;
    // Along a list or grid the move chooses in its own delegate and the next one, wherever the
    // scroll has got to.
    const TvViews::Step step = TvViews::step(item, direction);
    // The moving item leaves the pool so it can never be its own target.
    QList<QQuickItem *> others = candidates(groupOf(item));
    others.removeAll(item);
    // With a next delegate, only candidates inside the current and next delegates are tried first.
    // Without one, or with no hit there, the whole group is searched.
    QQuickItem *target =
        step.next ? chooseFrom(item, inside(step.from, others) + inside(step.next, others), direction) : nullptr;
    if (!target)
        target = chooseFrom(item, others, direction);
    if (!target)
        return false;
    // TvRows::entry may substitute another control for the chosen target, given the item left and
    // the remaining candidates.
    focus(TvRows::entry(target, item, others, direction));
    return true;
}

bool TvFocus::moveByKey(QQuickItem *item, TvDirection direction)
{
    return !keepsKey(item, direction) && moveFrom(item, direction);
}

void TvFocus::focus(QQuickItem *item)
{
    // item must not be null; moveFrom and focusFirst only pass candidates they found.
    item->forceActiveFocus(Qt::OtherFocusReason);
    TvScroll::centre(item, TvScroll::intoViewMs);
}

} // namespace zelto
