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

    ListView {
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        topMargin: 10
        spacing: 12
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        // The view's own highlight is never drawn: following the current item, it would
        // move unseen and draw frames.
        highlightFollowsCurrentItem: false
        model: strip.posters

        delegate: PosterCard {
            required property int index

            objectName: strip.namePrefix + index
            width: 128
            onTap: strip.tapped(index)
        }
    }
}
