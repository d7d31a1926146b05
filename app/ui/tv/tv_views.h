#pragma once

#include "ui/tv/tv_direction.h"

class QQuickItem;

namespace zelto {

// Views that make their delegates as they scroll (lists and grids). A move along such a view
// chooses among the controls of its own delegate and of the next one by the view's order,
// wherever the scroll has got to: while a held arrow runs ahead of the scroll, the next
// delegate is often not made yet, a grid's next row only in part, from its first column, or
// made ahead but out of sight beyond a control outside the view, and a move among all the
// places on screen would skip it, slide to another column or leave the view.
class TvViews
{
public:
    struct Step {
        QQuickItem *from = nullptr;
        QQuickItem *next = nullptr;
    };

    // The delegate that holds item and the one a move from it goes to, in the innermost list or
    // grid around it (pagers aside) that the move runs along and does not leave there: the next
    // one in the list; in a grid the next cell on the row, or the one at the same place on the
    // next row (the last cell when that row is shorter). The view is scrolled at once to make
    // the next one when it was not made. None when the move leaves every view around item.
    static Step step(const QQuickItem *item, TvDirection direction);
};

} // namespace zelto
