#pragma once

#include <QtGlobal>
#include <optional>

class QQuickItem;

namespace zelto {

// Views that turn by whole pages (a banner's pager, a list that snaps to one item at a time):
// scrolled to a control, they show the page that holds it, never a place between two pages.
class TvPager
{
public:
    static bool isPager(const QQuickItem *scroller);
    // The content position (contentX for a horizontal pager, contentY for a vertical one) at
    // which pager shows the page holding item; none along the other direction, or when item
    // is on no page of it.
    static std::optional<qreal> pagePosition(const QQuickItem *pager, const QQuickItem *item, bool horizontal);
};

} // namespace zelto
