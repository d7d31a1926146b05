/*
 * Finds what covers a scene rectangle of an item. over walks up the item's ancestors; at each
 * level it checks the siblings drawn after the current item, depth first through their children,
 * for the first visible item that paints over the area. Whether an item paints depends on its
 * kind: a rectangle by its fill, gradient and border alpha, a text by having text, an image by
 * being loaded. A tooltip beside a focus mark is skipped with all its children.
 */
#include "ui/tv/tv_cover.h"

#include "ui/tv/tv_focus.h"
#include "ui/tv/tv_page.h"

#include <QColor>
#include <QJSValue>
#include <QQuickItem>
#include <algorithm>

namespace zelto {
namespace {

// A sliver at an edge (rounding, a hairline of a neighbour) covers nothing a viewer would miss.
constexpr qreal sliver = 1.5;
// Paint this faint (a neighbour's soft glow) lets what lies under it show through.
constexpr qreal seeThrough = 0.3;

bool paints(const QQuickItem *item, qreal opacity)
{
    if (!item->flags().testFlag(QQuickItem::ItemHasContents))
        return false;
    // For a Rectangle the alpha is 1 with a gradient, else the larger of the fill alpha and a
    // visible border's alpha, then times opacity; a 0.5 fill at 0.5 opacity gives 0.25, which is
    // under 0.3.
    if (item->inherits("QQuickRectangle")) {
        const auto *border = item->property("border").value<QObject *>();
        const qreal borderAlpha = border && border->property("width").toReal() > 0
                                      ? qreal(border->property("color").value<QColor>().alphaF())
                                      : 0;
        const QJSValue gradient = item->property("gradient").value<QJSValue>();
        const qreal alpha = !(gradient.isUndefined() || gradient.isNull())
                                ? 1
                                : std::max(qreal(item->property("color").value<QColor>().alphaF()), borderAlpha);
        return alpha * opacity > seeThrough;
    }
    if (opacity <= seeThrough)
        return false;
    if (item->inherits("QQuickText"))
        return !item->property("text").toString().isEmpty();
    if (item->inherits("QQuickImage"))
        return item->property("status").toInt() == 1; // Image.Ready
    return true;
}

bool overlaps(const QRectF &a, const QRectF &b)
{
    // Rectangles that only touch, or that share 1.5 or less in either axis, do not count as
    // overlapping.
    const QRectF shared = a & b;
    return shared.width() > sliver && shared.height() > sliver;
}

// The first item in the tree of item, as drawn, that paints over area, clipped to within;
// opacity is that of the items around item.
const QQuickItem *paintingOver(const QQuickItem *item, const QRectF &area, QRectF within, qreal opacity)
{
    opacity *= item->opacity();
    // Opacity of 0.05 or less ends the search for this whole subtree, as its children only
    // multiply it further.
    if (!item->isVisible() || opacity <= 0.05 || TvCover::besideAMark(item))
        return nullptr;
    const QRectF rect = TvFocus::sceneRect(item);
    if (paints(item, opacity) && overlaps(rect & within, area))
        return item;
    // A clipping item limits what its children may cover to its own rectangle; once that limit is
    // empty, nothing inside can cover anything.
    if (item->clip())
        within &= rect;
    if (within.isEmpty())
        return nullptr;
    for (const QQuickItem *child : TvPage::drawOrder(item)) {
        if (const QQuickItem *found = paintingOver(child, area, within, opacity))
            return found;
    }
    return nullptr;
}

} // namespace

bool TvCover::besideAMark(const QQuickItem *item)
{
    return item->property("besideFocusMark").toBool();
}

QString TvCover::paintOf(const QQuickItem *item)
{
    const auto *border = item->property("border").value<QObject *>();
    QString paint = item->property("color").value<QColor>().name(QColor::HexArgb);
    if (border)
        paint += border->property("color").value<QColor>().name(QColor::HexArgb);
    return paint;
}

const QQuickItem *TvCover::over(const QQuickItem *item, const QRectF &area)
{
    const QRectF everywhere(-1e9, -1e9, 2e9, 2e9);
    for (const QQuickItem *child = item; const QQuickItem *parent = child->parentItem(); child = parent) {
        const QList<QQuickItem *> siblings = TvPage::drawOrder(parent);
        // Starts just after child's own place, so only the siblings drawn later, and so above it,
        // are checked; each step up repeats this for the parent among its own siblings.
        for (qsizetype i = siblings.indexOf(const_cast<QQuickItem *>(child)) + 1; i < siblings.size(); ++i) {
            if (const QQuickItem *found = paintingOver(siblings[i], area, everywhere, TvPage::opacityOf(parent)))
                return found;
        }
    }
    return nullptr;
}

} // namespace zelto
