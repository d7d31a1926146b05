import QtQuick

// A grid view whose keys the focus kit moves, as TvListView's, without a current item of its own.
GridView {
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    currentIndex: -1
}
