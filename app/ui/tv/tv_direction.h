#pragma once

#include <QList>
#include <QRectF>

namespace zelto {

enum class TvDirection { up, down, left, right };

// Where a directional focus move from `from` lands among `candidates` (rectangles in one
// coordinate system, in focus-tree order). A candidate lies in the direction when its centre is
// beyond the edge of `from` on that side. Among those, the ones that overlap `from` across the
// move (its band) win, nearest edge first; without any, the one nearest to the centre of `from`.
// Ties keep tree order. Returns the index of the chosen candidate, or -1.
int chooseInDirection(const QRectF &from, const QList<QRectF> &candidates, TvDirection direction);

} // namespace zelto
