pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Posters of a title list as a grid: tiles at most 150 wide, 12 apart side by side and 14
// apart from row to row, each cell 0.52 as wide as it is high, with room around them for a
// focused card's ring and glow. Delegates are made as they scroll into view.
TvGridView {
    id: grid

    required property ItemListModel titles
    // On a television the first card is the page's first focus: made again (a new filter, a
    // scroll back), it leaves the keys on the control the viewer is on.
    property bool focusFirst: Tv.tvMode
    // The cells' width, each with the gap after its tile.
    readonly property real cellsWidth: width - leftMargin - rightMargin
    readonly property int columns: Math.max(1, Math.ceil(cellsWidth / (150 + 12)))
    readonly property real tileWidth: Math.floor(cellsWidth / columns) - 12

    signal pressed(int row)

    leftMargin: Theme.ringRoom
    rightMargin: Theme.ringRoom - 12
    topMargin: Theme.ringRoom
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 600
    cellWidth: Math.floor(cellsWidth / columns)
    cellHeight: tileWidth / 0.52 + 14
    model: titles

    delegate: Item {
        id: cell

        required property int index
        required property string title
        required property string monogram
        required property string year
        required property string ratingText
        required property string icon
        required property real progress
        required property string badge

        width: grid.cellWidth
        height: grid.cellHeight

        PosterCard {
            objectName: "posterCard" + cell.index
            width: grid.tileWidth
            title: cell.title
            monogram: cell.monogram
            year: cell.year
            ratingText: cell.ratingText
            icon: cell.icon
            progress: cell.progress
            badge: cell.badge
            onTap: grid.pressed(cell.index)
            TvFirstFocus.first: grid.focusFirst && cell.index === 0
        }
    }
}
