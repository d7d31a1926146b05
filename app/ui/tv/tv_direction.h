#pragma once

#include <QList>
#include <QRectF>

namespace zelto {

enum class TvDirection { up, down, left, right };

// A place a directional focus move can land on: where it is, and how far across the move it
// reaches. A tile of a row that scrolls sideways reaches as wide as its row, so that a move up
// or down finds the row wherever its tiles are.
struct TvTarget {
    QRectF rect;
    QRectF reach;
};

// Where a directional focus move from `from` lands among `targets` (rectangles in one
// coordinate system, in focus-tree order). A target lies in the direction when its centre is
// beyond the edge of `from` on that side. Among those, the ones whose reach overlaps `from`
// across the move (its band) win: nearest edge first, then the one whose centre is nearest to
// the span of `from` across the move, then the first along that span (leftmost or topmost), so
// that a wide field above a row of tiles enters it at its first tile. A move to the side
// stays on its line: without any in the band it finds nothing, so that a move past the end of
// a row never lands on a far tile of another row. A move up or down without any takes the one
// nearest to the centre of `from` among those wholly beyond that edge (a shorter row below).
// Returns the index of the chosen target, or -1.
int chooseInDirection(const QRectF &from, const QList<TvTarget> &targets, TvDirection direction);
// The same for targets that reach as far as they are wide.
int chooseInDirection(const QRectF &from, const QList<QRectF> &candidates, TvDirection direction);

} // namespace zelto
