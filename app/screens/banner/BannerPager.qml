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

    NumberAnimation {
        id: scroll

        target: pager
        property: "contentX"
    }

    Connections {
        target: pager.hero

        function onScrollRequested(page, durationMs, step) {
            scroll.stop();
            scroll.to = page * pager.width;
            scroll.duration = durationMs;
            scroll.easing.type = step ? Easing.OutCubic : Easing.InOutCubic;
            scroll.start();
        }
    }
}
