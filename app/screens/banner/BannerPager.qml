import QtQuick
import ZeltoTV

// A banner's pager: its pages side by side, turned by whole pages. It scrolls where its banner's
// state asks, and tells the state where a swipe left it. Every page (six at most) stays made, so
// that a step finds the next one's buttons.
TvListView {
    id: pager

    required property BannerState hero

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    cacheBuffer: width * 6
    onMovementEnded: hero.swipedTo(Math.round(contentX / width))

    Connections {
        target: pager.hero

        // The kit's own scroll, which the focus kit waits for and does not pull along another
        // curve when the new page's button takes the keys.
        function onScrollRequested(page, durationMs, step) {
            Tv.scrollAcross(pager, page * pager.width, durationMs, step ? Easing.OutCubic : Easing.InOutCubic);
        }
    }
}
