import QtQuick

// Keeps the place of a list view whose head sits in its top margin, above its rows, while the
// head grows, shrinks or folds: while some of the head shows, its top stays where it was; while
// the rows fill the view or hold the keys, they stay. A view placed for the first time shows the
// head's top. A hidden view folds its head (a column lays out no hidden item) and takes up the
// place it had when it shows again.
Connections {
    id: place

    required property Flickable view
    required property Item head
    // How far below the head's top the view's top is, and the head's height it was placed under
    // (0 until the head was first laid out).
    property real offset: 0
    property real margin: 0

    function keysInTheRows() {
        for (let item = view.Window.activeFocusItem; item; item = item.parent) {
            if (item === head)
                return false;
            if (item === view)
                return true;
        }
        return false;
    }

    function restore() {
        if (!view.visible || view.topMargin <= 0)
            return;
        const headShown = margin === 0 || (offset < margin && !keysInTheRows());
        const contentY = headShown ? Math.max(0, offset) - view.topMargin : Math.max(offset - margin, -view.topMargin);
        margin = view.topMargin;
        view.contentY = contentY;
        // Under the new margin, though the view did not move.
        offset = contentY + margin;
    }

    target: view

    // The view moves by itself while its margin changes (it keeps within the new bounds): only
    // a move under the margin it was placed for is the viewer's.
    function onContentYChanged() {
        if (view.visible && margin > 0 && view.topMargin === margin)
            offset = view.contentY + view.topMargin;
    }

    function onTopMarginChanged() {
        restore();
    }

    function onVisibleChanged() {
        restore();
    }
}
