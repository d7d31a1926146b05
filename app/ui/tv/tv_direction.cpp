#include "ui/tv/tv_direction.h"

#include <cmath>
#include <limits>
#include <utility>

namespace zelto {
namespace {

bool isHorizontal(TvDirection direction)
{
    return direction == TvDirection::left || direction == TvDirection::right;
}

bool liesBeyond(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    const QPointF centre = candidate.center();
    switch (direction) {
    case TvDirection::up:
        return centre.y() <= from.top();
    case TvDirection::down:
        return centre.y() >= from.bottom();
    case TvDirection::left:
        return centre.x() <= from.left();
    case TvDirection::right:
        return centre.x() >= from.right();
    }
    return false;
}

bool inBand(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    if (isHorizontal(direction))
        return std::min(from.bottom(), candidate.bottom()) > std::max(from.top(), candidate.top());
    return std::min(from.right(), candidate.right()) > std::max(from.left(), candidate.left());
}

// Gap between the facing edges along the move, zero when they overlap.
qreal edgeGap(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    switch (direction) {
    case TvDirection::up:
        return std::max<qreal>(0, from.top() - candidate.bottom());
    case TvDirection::down:
        return std::max<qreal>(0, candidate.top() - from.bottom());
    case TvDirection::left:
        return std::max<qreal>(0, from.left() - candidate.right());
    case TvDirection::right:
        return std::max<qreal>(0, candidate.left() - from.right());
    }
    return 0;
}

qreal acrossDistance(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    const QPointF delta = candidate.center() - from.center();
    return std::abs(isHorizontal(direction) ? delta.y() : delta.x());
}

// Distance from a point to the nearest point of a rectangle.
qreal distanceTo(const QPointF &point, const QRectF &rect)
{
    const qreal dx = std::max({rect.left() - point.x(), qreal(0), point.x() - rect.right()});
    const qreal dy = std::max({rect.top() - point.y(), qreal(0), point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

int chooseInDirection(const QRectF &from, const QList<QRectF> &candidates, TvDirection direction)
{
    using Score = std::pair<qreal, qreal>;
    constexpr qreal far = std::numeric_limits<qreal>::max();
    int bestInBand = -1;
    Score bestBandScore{far, far};
    int bestOther = -1;
    qreal bestOtherDistance = far;
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF &candidate = candidates[i];
        if (!liesBeyond(from, candidate, direction))
            continue;
        if (inBand(from, candidate, direction)) {
            const Score score{edgeGap(from, candidate, direction), acrossDistance(from, candidate, direction)};
            if (score < bestBandScore) {
                bestBandScore = score;
                bestInBand = i;
            }
        } else if (const qreal distance = distanceTo(from.center(), candidate); distance < bestOtherDistance) {
            bestOtherDistance = distance;
            bestOther = i;
        }
    }
    return bestInBand >= 0 ? bestInBand : bestOther;
}

} // namespace zelto
