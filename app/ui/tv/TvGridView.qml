import QtQuick

// A grid view whose keys the focus kit moves, as TvListView's.
GridView {
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
}
