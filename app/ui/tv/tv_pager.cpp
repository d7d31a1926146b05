/*
 * Recognises list views that snap one item at a time, and finds the delegate's x or y that shows
 * the page holding a control.
 */
#include "ui/tv/tv_pager.h"

#include <QQuickItem>

namespace zelto {
namespace {

// ListView.SnapOneItem.
constexpr int snapOneItem = 2;

} // namespace

bool TvPager::isPager(const QQuickItem *scroller)
{
    return scroller->inherits("QQuickListView") && scroller->property("snapMode").toInt() == snapOneItem;
}

std::optional<qreal> TvPager::pagePosition(const QQuickItem *pager, const QQuickItem *item, bool horizontal)
{
    const bool turnsSideways = pager->property("orientation").toInt() == Qt::Horizontal;
    if (turnsSideways != horizontal)
        return std::nullopt;
    const QQuickItem *content = pager->property("contentItem").value<QQuickItem *>();
    // Climbs from item to the ancestor whose parent is the view's content item, which is the
    // delegate.
    for (const QQuickItem *page = item; page; page = page->parentItem()) {
        if (page->parentItem() == content)
            return horizontal ? page->x() : page->y();
    }
    return std::nullopt;
}

} // namespace zelto
