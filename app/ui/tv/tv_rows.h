#pragma once

#include "ui/tv/tv_direction.h"

#include <QList>

class QQuickItem;

namespace zelto {

// Rows that scroll sideways (a strip of posters, a row of chips, the banner's pages): a move up
// or down treats such a row as one, wherever its tiles are, and enters it at the tile the
// viewer left it on, or at its first tile in view.
class TvRows
{
public:
    // The row that scrolls sideways around item, or none.
    static QQuickItem *rowOf(const QQuickItem *item);
    // How far across a move item reaches (its row's width for a move up or down).
    static QRectF reach(const QQuickItem *item, TvDirection direction);
    // Notes item as the one its row was left on.
    static void remember(QQuickItem *focused);
    // Where a move from `from` lands when it chose target among candidates: target itself, or,
    // when the move enters a row from outside, the row's tile the viewer left it on while that
    // is in view, else the row's first tile in view.
    static QQuickItem *entry(QQuickItem *target, const QQuickItem *from, const QList<QQuickItem *> &candidates,
                             TvDirection direction);
};

} // namespace zelto
