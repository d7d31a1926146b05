#pragma once

#include <QEasingCurve>

class QQuickItem;

namespace zelto {

// Scrolling a focused item into view in every scroller (Flickable, ListView, GridView) around
// it, innermost first.
class TvScroll
{
public:
    // Brings the centre of item to the middle of each scroller over durationMs, ease-out cubic.
    static void centre(QQuickItem *item, int durationMs);
    // Moves each scroller by the least amount that shows item whole, at once; a scroller that is
    // already animating towards a target keeps it.
    static void ensureVisible(QQuickItem *item);
    // Scrolls scroller across to contentX over durationMs (at once for 0) as the kit's own scroll,
    // which the kit waits for and leaves running: a pager turning its pages.
    static void scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, QEasingCurve::Type easing);
    // Whether a scroller around item is still moving it into view.
    static bool scrollingAround(const QQuickItem *item);
};

} // namespace zelto
