import QtQuick

// A list view whose keys the focus kit moves and brings into view: the view's own arrows would
// move its current item without scrolling to it, and its own highlight is never drawn (following
// the current item, it would move unseen and draw frames). It has no current item unless its
// screen gives it one: a current item takes the keys of the view's focus scope, so rows made anew
// would pull them from the control the viewer is on.
ListView {
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    currentIndex: -1
}
