#pragma once

#include <QRectF>
#include <QString>

class QQuickItem;

namespace zelto {

// What is drawn over a part of the window: the items drawn after item (and so above it) that
// paint something over area, a scene rectangle within item.
class TvCover
{
public:
    // The first item drawn over area, else none.
    static const QQuickItem *over(const QQuickItem *item, const QRectF &area);
    // A label beside its control (its tooltip) shows with the focus of that control only: it is
    // no part of that control's mark, nor drawn over others.
    static bool besideAMark(const QQuickItem *item);
    // What item paints as it is drawn now (its colours), to tell a cover that fades from one
    // that stays.
    static QString paintOf(const QQuickItem *item);
};

} // namespace zelto
