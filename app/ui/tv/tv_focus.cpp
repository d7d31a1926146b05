#include "ui/tv/tv_focus.h"

#include "ui/tv/tv_rows.h"
#include "ui/tv/tv_scope.h"
#include "ui/tv/tv_scroll.h"

#include <QQuickItem>

namespace zelto {
namespace {

void collect(QQuickItem *item, QList<QQuickItem *> &into)
{
    if (!item->isVisible() || !item->isEnabled())
        return;
    for (QQuickItem *child : item->childItems())
        collect(child, into);
    if (TvFocus::isCandidate(item))
        into.append(item);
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
    QList<QQuickItem *> others = candidates(groupOf(item));
    others.removeAll(item);
    QList<TvTarget> targets;
    targets.reserve(others.size());
    for (const QQuickItem *other : others)
        targets.append({sceneRect(other), TvRows::reach(other, direction)});
    const int chosen = chooseInDirection(sceneRect(item), targets, direction);
    if (chosen < 0)
        return false;
    focus(TvRows::entry(others[chosen], item, others, direction));
    return true;
}

bool TvFocus::moveByKey(QQuickItem *item, TvDirection direction)
{
    return !keepsKey(item, direction) && moveFrom(item, direction);
}

void TvFocus::focus(QQuickItem *item)
{
    item->forceActiveFocus(Qt::OtherFocusReason);
    TvScroll::centre(item, TvScroll::intoViewMs);
}

} // namespace zelto
