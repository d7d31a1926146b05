/*
 * Finds pages and the current page by walking the item tree. current() starts at the window's
 * content item and goes down through shown children in draw order, keeping the last page it meets,
 * so a page drawn later or nested deeper wins. isPage() and of() look at one item or climb its
 * parents, and opacityOf() multiplies the opacities up the tree.
 */
#include "ui/tv/tv_page.h"

#include "ui/tv/tv_scope.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace zelto {
namespace {

// A page fading in is the current one already.
bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled();
}

// A hidden or disabled item cuts off its whole subtree, so no page inside it can become the
// current one.
void findCurrent(QQuickItem *item, QQuickItem *&current)
{
    if (!shown(item))
        return;
    if (TvPage::isPage(item))
        current = item;
    for (QQuickItem *child : TvPage::drawOrder(item))
        findCurrent(child, current);
}

} // namespace

bool TvPage::isPage(const QQuickItem *item)
{
    if (!item)
        return false;
    if (const auto *scope = qobject_cast<const TvScope *>(item); scope && scope->isPage())
        return true;
    const QQuickItem *parent = item->parentItem();
    return parent && parent->inherits("QQuickStackView");
}

QQuickItem *TvPage::of(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (isPage(up))
            return const_cast<QQuickItem *>(up);
    }
    // With no page around item, the window's content item counts as its page; the result is null
    // when item is null or has no window.
    return item && item->window() ? item->window()->contentItem() : nullptr;
}

QQuickItem *TvPage::current(const QQuickWindow *window)
{
    if (!window)
        return nullptr;
    QQuickItem *current = window->contentItem();
    findCurrent(window->contentItem(), current);
    return current;
}

QList<QQuickItem *> TvPage::drawOrder(const QQuickItem *item)
{
    QList<QQuickItem *> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

qreal TvPage::opacityOf(const QQuickItem *item)
{
    qreal opacity = 1;
    // Each parent's opacity scales the result: an item at 0.8 inside a parent at 0.5 gives 0.4.
    for (const QQuickItem *up = item; up; up = up->parentItem())
        opacity *= up->opacity();
    return opacity;
}

} // namespace zelto
