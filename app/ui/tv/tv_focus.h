#pragma once

#include "ui/tv/tv_direction.h"

#include <QList>
#include <QRectF>
#include <optional>

class QQuickItem;

namespace zelto {

// Directional focus over the item tree. A control is an item in the tab chain
// (activeFocusOnTab); it is a candidate while it is visible, enabled and has an area.
class TvFocus
{
public:
    static bool isControl(const QQuickItem *item);
    static bool isCandidate(const QQuickItem *item);
    // The candidates below scope in focus-tree order: depth first, children in the order they
    // were added, an item's own descendants before the item itself.
    static QList<QQuickItem *> candidates(QQuickItem *scope);
    // The nearest TvScope around item, else the top of its tree.
    static QQuickItem *groupOf(QQuickItem *item);
    static QRectF sceneRect(const QQuickItem *item);

    static std::optional<TvDirection> directionOf(int key);
    // Text inputs keep the left and right keys for their caret.
    static bool keepsKey(const QQuickItem *item, TvDirection direction);

    // Focuses the first candidate below scope.
    static bool focusFirst(QQuickItem *scope);
    // Moves the focus one step from item within its group and scrolls the target into view.
    static bool moveFrom(QQuickItem *item, TvDirection direction);
    // moveFrom, unless item keeps the key.
    static bool moveByKey(QQuickItem *item, TvDirection direction);
    static void focus(QQuickItem *item);
};

} // namespace zelto
