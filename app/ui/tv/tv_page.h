#pragma once

#include <QList>

class QQuickItem;
class QQuickWindow;

namespace zelto {

// Pages, where the keys belong: an item of a stack view (a screen of the navigator or of the
// root router) and a layer over the app (a dialog, a sheet, the update card: a TvScope with
// page set). The current page is the last one drawn that is shown and enabled: a page that is
// covered or going is disabled while it stays on screen.
class TvPage
{
public:
    static bool isPage(const QQuickItem *item);
    // The innermost page around item (item itself when it is one), else the window's content.
    static QQuickItem *of(const QQuickItem *item);
    static QQuickItem *current(const QQuickWindow *window);
    // The children of item in the order they are drawn: by z, then in the order they were added.
    static QList<QQuickItem *> drawOrder(const QQuickItem *item);
    // Whether item and everything around it are drawn opaquely enough to be seen.
    static qreal opacityOf(const QQuickItem *item);
};

} // namespace zelto
