#include "ui/tv/tv_focus.h"

#include "ui/tv/tv_rows.h"
#include "ui/tv/tv_scope.h"
#include "ui/tv/tv_scroll.h"

#include <QQuickItem>
#include <algorithm>
#include <utility>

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

// A key may come before the frame that lays out what changed (a row of pills made anew): the
// rows, columns and flows around the controls place them first, the innermost first, so that
// the move goes by where they will be drawn.
void layOut(const QList<QQuickItem *> &controls, const QQuickItem *group)
{
    QList<std::pair<int, QQuickItem *>> positioners;
    for (const QQuickItem *control : controls) {
        for (QQuickItem *up = control->parentItem(); up && up != group; up = up->parentItem()) {
            if (!up->inherits("QQuickBasePositioner"))
                continue;
            int depth = 0;
            for (const QQuickItem *above = up->parentItem(); above; above = above->parentItem())
                ++depth;
            if (!positioners.contains(std::pair{depth, up}))
                positioners.append({depth, up});
        }
    }
    std::stable_sort(positioners.begin(), positioners.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[depth, positioner] : std::as_const(positioners))
        positioner->ensurePolished();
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
    QQuickItem *group = groupOf(item);
    QList<QQuickItem *> others = candidates(group);
    layOut(others, group);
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
