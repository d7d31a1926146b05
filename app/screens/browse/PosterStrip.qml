pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// A horizontal row of poster cards over a model of titles, 252 high, 12 apart; the cards are
// built as they scroll into view.
Item {
    id: strip

    property ItemListModel posters
    // Names the cards: namePrefix + index.
    property string namePrefix: "poster"

    signal tapped(int index)

    implicitHeight: 252
    // Below the heading above it, into which a focused card's ring and glow reach.
    z: -1

    TvListView {
        // Reaches above the strip, so that a focused card's ring and glow show whole.
        y: -Theme.ringRoom
        width: parent.width
        height: parent.height + Theme.ringRoom
        orientation: ListView.Horizontal
        leftMargin: Theme.ringRoom
        rightMargin: Theme.ringRoom
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.posters

        delegate: PosterCard {
            required property int index

            objectName: strip.namePrefix + index
            y: Theme.ringRoom + 10
            width: 128
            onTap: strip.tapped(index)
        }
    }
}
