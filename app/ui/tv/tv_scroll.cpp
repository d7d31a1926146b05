#include "ui/tv/tv_scroll.h"

#include "ui/tv/tv_pager.h"

#include <QEasingCurve>
#include <QPointer>
#include <QQuickItem>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <functional>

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

// One motion a scroller and axis, so that no two scrolls pull one view along two curves. Each
// step eases from where the view is towards where it should be then: a target that moves
// meanwhile (the content above the control grew, a margin changed, the view was placed anew)
// is followed to the end.
class Motion : public QVariantAnimation
{
public:
    Motion(QQuickItem *scroller, const Axis &axis) : QVariantAnimation(scroller), m_scroller(scroller), m_axis(axis)
    {
        setObjectName(QLatin1String(axis.animationName));
        setStartValue(0.0);
        setEndValue(1.0);
    }

    void run(std::function<qreal()> target, const QQuickItem *following, int durationMs, QEasingCurve::Type easing)
    {
        stop();
        m_target = std::move(target);
        m_following = following;
        m_done = 0;
        if (durationMs <= 0) {
            m_scroller->setProperty(m_axis.position, m_target());
            return;
        }
        setEasingCurve(easing);
        setDuration(durationMs);
        start();
    }

    bool follows(const QQuickItem *item) const { return item && m_following == item; }
    qreal target() const { return m_target(); }

protected:
    void updateCurrentValue(const QVariant &value) override
    {
        if (!m_target || state() != Running)
            return;
        const qreal done = value.toReal();
        const qreal target = m_target();
        const qreal position = read(m_scroller, m_axis.position);
        const qreal left = 1 - m_done;
        const qreal next = left <= 0 || done >= 1 ? target : target - (target - position) * (1 - done) / left;
        m_done = done;
        m_scroller->setProperty(m_axis.position, next);
    }

private:
    QQuickItem *m_scroller;
    const Axis &m_axis;
    std::function<qreal()> m_target;
    QPointer<const QQuickItem> m_following;
    qreal m_done = 0;
};

Motion *motionOf(QQuickItem *scroller, const Axis &axis)
{
    if (auto *motion = scroller->findChild<Motion *>(QLatin1String(axis.animationName), Qt::FindDirectChildrenOnly))
        return motion;
    return new Motion(scroller, axis);
}

bool isAnimating(QQuickItem *scroller, const Axis &axis)
{
    const Motion *motion = scroller->findChild<Motion *>(QLatin1String(axis.animationName), Qt::FindDirectChildrenOnly);
    return motion && motion->state() == QAbstractAnimation::Running;
}

bool samePosition(qreal a, qreal b)
{
    return std::abs(a - b) < 0.01;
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

// Where a pager shows the page of item, when scroller is one.
std::optional<qreal> pageTarget(const QQuickItem *scroller, const QQuickItem *item, const Axis &axis)
{
    if (!TvPager::isPager(scroller))
        return std::nullopt;
    return TvPager::pagePosition(scroller, item, &axis == &horizontal);
}

// Where scroller puts the centre of item in its middle along axis now, within its bounds.
qreal centringPosition(QQuickItem *scroller, const QQuickItem *item, const Axis &axis, QPointF pending = {})
{
    const qreal position = read(scroller, axis.position);
    const Range range = rangeOf(scroller, axis);
    if (!item || !range.scrolls())
        return position;
    const QPointF centre = scroller->mapFromItem(item, QPointF(item->width() / 2, item->height() / 2)) + pending;
    const qreal wanted =
        pageTarget(scroller, item, axis).value_or(position + along(centre, axis) - read(scroller, axis.viewSize) / 2);
    return std::clamp(wanted, range.min, range.max);
}

// Whether scroller shows item whole along axis, once the inner scrolls have moved it by pending.
bool showsWhole(const QQuickItem *scroller, const QQuickItem *item, const Axis &axis, QPointF pending)
{
    const QRectF rect = scroller->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height()));
    const qreal start = along(rect.topLeft() + pending, axis);
    const qreal end = along(rect.bottomRight() + pending, axis);
    return start >= -0.5 && end <= read(scroller, axis.viewSize) + 0.5;
}

} // namespace

void TvScroll::centre(QQuickItem *item, int durationMs, Where where)
{
    if (!item)
        return;
    // Moves of inner scrollers shift the item within the outer ones before they happen.
    QPointF pending;
    for (QQuickItem *scroller : scrollersAround(item)) {
        for (const Axis *axis : {&horizontal, &vertical}) {
            if (where == Where::whereCut && !isAnimating(scroller, *axis) && showsWhole(scroller, item, *axis, pending))
                continue;
            const qreal position = read(scroller, axis->position);
            const qreal target = centringPosition(scroller, item, *axis, pending);
            Motion *running = isAnimating(scroller, *axis) ? motionOf(scroller, *axis) : nullptr;
            if (!running && samePosition(target, position))
                continue;
            // A scroll already on its way there keeps its own pace.
            if (!running || !(running->follows(item) || samePosition(running->target(), target))) {
                motionOf(scroller, *axis)
                    ->run(
                        [scroller, axis, followed = QPointer<QQuickItem>(item)] {
                            return centringPosition(scroller, followed, *axis);
                        },
                        item, durationMs, QEasingCurve::OutCubic);
            }
            shiftAlong(pending, *axis, position - target);
        }
    }
}

void TvScroll::scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, QEasingCurve::Type easing)
{
    if (scroller)
        motionOf(scroller, horizontal)->run([contentX] { return contentX; }, nullptr, durationMs, easing);
}

bool TvScroll::scrollingAround(const QQuickItem *item)
{
    const QList<QQuickItem *> scrollers = item ? scrollersAround(item) : QList<QQuickItem *>();
    return std::any_of(scrollers.cbegin(), scrollers.cend(), [](QQuickItem *scroller) {
        return isAnimating(scroller, horizontal) || isAnimating(scroller, vertical);
    });
}

} // namespace zelto
