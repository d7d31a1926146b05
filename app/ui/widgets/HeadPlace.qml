import QtQuick

// Places the head of a list view in the view's top margin, just above its first row wherever the
// view has its origin (rows above the view that load or change height move it), and keeps the
// view's place while the head grows, shrinks or folds: while some of the head shows, its top
// stays where it was; while the rows fill the view or hold the keys, they stay. A view placed for
// the first time shows the head's top. A hidden view folds its head (a column lays out no hidden
// item) and takes up the place it had when it shows again.
Item {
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
        // The head's top, or the rows' top where the rows stay.
        const fromRows = headShown ? Math.max(0, offset) - view.topMargin : Math.max(offset - margin, -view.topMargin);
        margin = view.topMargin;
        view.contentY = view.originY + fromRows;
        // Under the new margin, though the view did not move.
        remember();
    }

    function remember() {
        offset = view.contentY - view.originY + view.topMargin;
    }

    Binding {
        target: place.head
        property: "y"
        value: place.view.originY - place.head.height
    }

    Connections {
        target: place.view

        // The view moves by itself while its margin changes (it keeps within the new bounds):
        // only a move under the margin it was placed for is the viewer's. Rows above the view that
        // change height move its origin, not what it shows.
        function onContentYChanged() {
            if (place.view.visible && place.margin > 0 && place.view.topMargin === place.margin)
                place.remember();
        }

        function onOriginYChanged() {
            onContentYChanged();
        }

        function onTopMarginChanged() {
            place.restore();
        }

        function onVisibleChanged() {
            place.restore();
        }
    }
}
