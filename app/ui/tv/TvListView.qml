import QtQuick

// A list view whose keys the focus kit moves, bringing the focused delegate into view: the
// view's own arrows would move its current item without scrolling to it, and its own highlight
// is never drawn (following the current item, it would move unseen and draw frames).
ListView {
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
}
