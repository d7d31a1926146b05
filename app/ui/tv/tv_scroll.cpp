#include "ui/tv/tv_scroll.h"

#include "ui/tv/tv_pager.h"

#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QQuickItem>
#include <algorithm>
#include <cmath>

namespace zelto {
namespace {

struct Axis {
    const char *position;
    const char *viewSize;
    const char *contentSize;
    const char *origin;
    const char *startMargin;
    const char *endMargin;
    const char *animationName;
};

constexpr Axis horizontal{"contentX", "width", "contentWidth", "originX", "leftMargin", "rightMargin", "tvScrollX"};
constexpr Axis vertical{"contentY", "height", "contentHeight", "originY", "topMargin", "bottomMargin", "tvScrollY"};

qreal read(const QObject *object, const char *name)
{
    return object->property(name).toReal();
}

struct Range {
    qreal min;
    qreal max;
    bool scrolls() const { return max > min; }
};

Range rangeOf(const QQuickItem *scroller, const Axis &axis)
{
    const qreal min = read(scroller, axis.origin) - read(scroller, axis.startMargin);
    // A scroller that is not laid out yet (a page focused before it got its size) has no view
    // to bring anything into.
    if (read(scroller, axis.viewSize) <= 0)
        return {min, min};
    const qreal max = read(scroller, axis.origin) + read(scroller, axis.contentSize) + read(scroller, axis.endMargin) -
                      read(scroller, axis.viewSize);
    return {min, std::max(min, max)};
}

QPropertyAnimation *animationOf(QQuickItem *scroller, const Axis &axis)
{
    return scroller->findChild<QPropertyAnimation *>(QLatin1String(axis.animationName), Qt::FindDirectChildrenOnly);
}

bool isAnimating(QQuickItem *scroller, const Axis &axis)
{
    const QPropertyAnimation *animation = animationOf(scroller, axis);
    return animation && animation->state() == QAbstractAnimation::Running;
}

bool samePosition(qreal a, qreal b)
{
    return std::abs(a - b) < 0.01;
}

// One animation a scroller and axis, so that no two scrolls pull one view along two curves.
void animateTo(QQuickItem *scroller, const Axis &axis, qreal target, int durationMs,
               QEasingCurve::Type easing = QEasingCurve::OutCubic)
{
    QPropertyAnimation *animation = animationOf(scroller, axis);
    if (!animation) {
        animation = new QPropertyAnimation(scroller, axis.position, scroller);
        animation->setObjectName(QLatin1String(axis.animationName));
    }
    animation->stop();
    if (durationMs <= 0) {
        scroller->setProperty(axis.position, target);
        return;
    }
    animation->setEasingCurve(easing);
    animation->setDuration(durationMs);
    animation->setStartValue(read(scroller, axis.position));
    animation->setEndValue(target);
    animation->start();
}

// A scroll already on its way to target keeps its own pace.
bool animatingTo(QQuickItem *scroller, const Axis &axis, qreal target)
{
    const QPropertyAnimation *animation = animationOf(scroller, axis);
    return isAnimating(scroller, axis) && samePosition(animation->endValue().toReal(), target);
}

// The scrollers around item, innermost first.
QList<QQuickItem *> scrollersAround(const QQuickItem *item)
{
    QList<QQuickItem *> found;
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable"))
            found.append(up);
    }
    return found;
}

qreal along(const QPointF &point, const Axis &axis)
{
    return &axis == &horizontal ? point.x() : point.y();
}

void shiftAlong(QPointF &point, const Axis &axis, qreal by)
{
    if (&axis == &horizontal)
        point.rx() += by;
    else
        point.ry() += by;
}

// The content position that puts `low`..`high` (in scroller coordinates) in view with the least
// move, keeping the start in view when it does not fit.
qreal leastMoveTo(qreal position, qreal low, qreal high, qreal viewSize)
{
    if (low < 0 || high - low > viewSize)
        return position + low;
    if (high > viewSize)
        return position + high - viewSize;
    return position;
}

// Where a pager shows the page of item, when scroller is one.
std::optional<qreal> pageTarget(const QQuickItem *scroller, const QQuickItem *item, const Axis &axis)
{
    if (!TvPager::isPager(scroller))
        return std::nullopt;
    return TvPager::pagePosition(scroller, item, &axis == &horizontal);
}

} // namespace

void TvScroll::centre(QQuickItem *item, int durationMs)
{
    if (!item)
        return;
    // Moves of inner scrollers shift the item within the outer ones before they happen.
    QPointF pending;
    for (QQuickItem *scroller : scrollersAround(item)) {
        const QPointF centre = scroller->mapFromItem(item, QPointF(item->width() / 2, item->height() / 2)) + pending;
        for (const Axis *axis : {&horizontal, &vertical}) {
            const Range range = rangeOf(scroller, *axis);
            if (!range.scrolls())
                continue;
            const qreal position = read(scroller, axis->position);
            const qreal wanted = pageTarget(scroller, item, *axis)
                                     .value_or(position + along(centre, *axis) - read(scroller, axis->viewSize) / 2);
            const qreal target = std::clamp(wanted, range.min, range.max);
            if (samePosition(target, position) && !isAnimating(scroller, *axis))
                continue;
            if (!animatingTo(scroller, *axis, target))
                animateTo(scroller, *axis, target, durationMs);
            shiftAlong(pending, *axis, position - target);
        }
    }
}

void TvScroll::scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, QEasingCurve::Type easing)
{
    if (scroller)
        animateTo(scroller, horizontal, contentX, durationMs, easing);
}

bool TvScroll::scrollingAround(const QQuickItem *item)
{
    const QList<QQuickItem *> scrollers = item ? scrollersAround(item) : QList<QQuickItem *>();
    return std::any_of(scrollers.cbegin(), scrollers.cend(), [](QQuickItem *scroller) {
        return isAnimating(scroller, horizontal) || isAnimating(scroller, vertical);
    });
}

void TvScroll::ensureVisible(QQuickItem *item)
{
    if (!item)
        return;
    QPointF pending;
    for (QQuickItem *scroller : scrollersAround(item)) {
        const QRectF rect =
            scroller->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height())).translated(pending);
        for (const Axis *axis : {&horizontal, &vertical}) {
            const Range range = rangeOf(scroller, *axis);
            if (!range.scrolls() || isAnimating(scroller, *axis))
                continue;
            const qreal position = read(scroller, axis->position);
            const qreal low = along(rect.topLeft(), *axis);
            const qreal high = along(rect.bottomRight(), *axis);
            const qreal wanted = pageTarget(scroller, item, *axis)
                                     .value_or(leastMoveTo(position, low, high, read(scroller, axis->viewSize)));
            const qreal target = std::clamp(wanted, range.min, range.max);
            if (samePosition(target, position))
                continue;
            scroller->setProperty(axis->position, target);
            shiftAlong(pending, *axis, position - target);
        }
    }
}

} // namespace zelto
