pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// A horizontal row of channel tiles, built as they scroll into view, optionally led by the
// tile that opens the whole channel list. Every tile plays within the row's own channels.
Item {
    id: strip

    property ChannelListModel channels
    property bool lead: false
    // Names the tiles: namePrefix + index, and namePrefix + "All" for the lead tile.
    property string namePrefix: "channelTile"

    signal leadTapped

    implicitHeight: 150

    ListView {
        id: list

        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 16
        rightMargin: 16
        spacing: 12
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        model: strip.channels
        header: strip.lead ? leadTile : null

        delegate: ChannelTile {
            channels: strip.channels
            namePrefix: strip.namePrefix
            topInset: 8
        }
    }

    Component {
        id: leadTile

        Item {
            width: 104 + 12
            height: 150

            AllChannelsTile {
                y: 8
                name: strip.namePrefix + "All"
                onTap: strip.leadTapped()
            }
        }
    }
}
