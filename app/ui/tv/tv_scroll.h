#pragma once

#include <QEasingCurve>

class QQuickItem;

namespace zelto {

// The focus kit's one way of bringing the focused control into view, in every scroller
// (Flickable, ListView, GridView) around it: its centre goes to the middle of each, a pager
// shows its page. The scroll follows the control while it runs, so that a head growing above it
// or a margin that changes meanwhile does not leave it out of view.
class TvScroll
{
public:
    static constexpr int intoViewMs = 220;
    // Which scrollers centre: all of them (an arrow moved the keys), or only those that do not
    // show the item whole (the keys were placed: a first focus, a hand-on, a page's own choice).
    enum class Where { everywhere, whereCut };
    // Brings the centre of item to the middle of scrollers over durationMs, ease-out cubic.
    static void centre(QQuickItem *item, int durationMs, Where where = Where::everywhere);
    // Scrolls scroller across to contentX over durationMs (at once for 0) as the kit's own scroll,
    // which the kit waits for and leaves running: a pager turning its pages.
    static void scrollAcross(QQuickItem *scroller, qreal contentX, int durationMs, QEasingCurve::Type easing);
    // Whether a scroller around item is still moving it into view.
    static bool scrollingAround(const QQuickItem *item);
};

} // namespace zelto
