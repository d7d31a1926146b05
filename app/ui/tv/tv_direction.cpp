/*
 * Picks the next focus target in a direction from a rectangle. A candidate counts only when its
 * centre lies past the facing edge of from. Candidates whose reach overlaps from's band across the
 * move win, ranked by edge gap, then by how far their centre lies outside the band, then by where
 * they start. For up and down only, when no candidate is in the band, the nearest one lying wholly
 * beyond is taken, measured from from's centre. The overload for plain rectangles uses each
 * rectangle as its own reach.
 */
#include "ui/tv/tv_direction.h"

#include <cmath>
#include <limits>
#include <tuple>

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
        // Uses the candidate's centre, so a candidate that half overlaps from can still count.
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

bool liesWhollyBeyond(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    switch (direction) {
    case TvDirection::up:
        return candidate.bottom() <= from.top();
    case TvDirection::down:
        return candidate.top() >= from.bottom();
    case TvDirection::left:
        return candidate.right() <= from.left();
    case TvDirection::right:
        return candidate.left() >= from.right();
    }
    return false;
}

bool inBand(const QRectF &from, const QRectF &reach, TvDirection direction)
{
    if (isHorizontal(direction))
        return std::min(from.bottom(), reach.bottom()) > std::max(from.top(), reach.top());
    return std::min(from.right(), reach.right()) > std::max(from.left(), reach.left());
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

// How far the candidate's centre lies outside the span of `from` across the move, and where
// the candidate starts along that span.
std::pair<qreal, qreal> acrossPlace(const QRectF &from, const QRectF &candidate, TvDirection direction)
{
    const bool horizontal = isHorizontal(direction);
    const qreal centre = horizontal ? candidate.center().y() : candidate.center().x();
    const qreal low = horizontal ? from.top() : from.left();
    const qreal high = horizontal ? from.bottom() : from.right();
    // Example: from spans 100 to 200 across the move; a centre at 250 gives 50 outside, one at 150
    // gives 0.
    const qreal outside = std::max({low - centre, qreal(0), centre - high});
    return {outside, horizontal ? candidate.top() : candidate.left()};
}

// Distance from a point to the nearest point of a rectangle.
qreal distanceTo(const QPointF &point, const QRectF &rect)
{
    const qreal dx = std::max({rect.left() - point.x(), qreal(0), point.x() - rect.right()});
    const qreal dy = std::max({rect.top() - point.y(), qreal(0), point.y() - rect.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

int chooseInDirection(const QRectF &from, const QList<TvTarget> &targets, TvDirection direction)
{
    using Score = std::tuple<qreal, qreal, qreal>;
    constexpr qreal far = std::numeric_limits<qreal>::max();
    int bestInBand = -1;
    Score bestBandScore{far, far, far};
    int bestOther = -1;
    qreal bestOtherDistance = far;
    for (int i = 0; i < targets.size(); ++i) {
        const QRectF &candidate = targets[i].rect;
        if (!liesBeyond(from, candidate, direction))
            continue;
        // The band is tested with reach, which may be larger than the rectangle, while the score
        // is taken from the rectangle.
        if (inBand(from, targets[i].reach, direction)) {
            const auto [outside, start] = acrossPlace(from, candidate, direction);
            const Score score{edgeGap(from, candidate, direction), outside, start};
            // Tuples compare in order: gaps of 10 and 20 decide alone; equal gaps fall to the
            // outside distance, then to the smaller start, and a full tie keeps the earlier
            // target.
            if (score < bestBandScore) {
                bestBandScore = score;
                bestInBand = i;
            }
        } else if (!isHorizontal(direction) && liesWhollyBeyond(from, candidate, direction)) {
            if (const qreal distance = distanceTo(from.center(), candidate); distance < bestOtherDistance) {
                bestOtherDistance = distance;
                bestOther = i;
            }
        }
    }
    // Gives -1 when no candidate qualifies, which includes an empty list.
    return bestInBand >= 0 ? bestInBand : bestOther;
}

int chooseInDirection(const QRectF &from, const QList<QRectF> &candidates, TvDirection direction)
{
    QList<TvTarget> targets;
    targets.reserve(candidates.size());
    for (const QRectF &rect : candidates)
        targets.append({rect, rect});
    return chooseInDirection(from, targets, direction);
}

} // namespace zelto
