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
        id: tiles

        anchors.fill: parent
        orientation: ListView.Horizontal
        // The lead tile sits in the margin before the first channel and scrolls with them.
        leftMargin: strip.lead ? 16 + 104 + 12 : 16
        rightMargin: 16
        spacing: 12
        clip: true
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        // The view's own highlight is never drawn: following the current item, it would
        // move unseen and draw frames.
        highlightFollowsCurrentItem: false
        model: strip.channels

        delegate: ChannelTile {
            channels: strip.channels
            namePrefix: strip.namePrefix
            topInset: 8
        }
    }

    AllChannelsTile {
        parent: tiles.contentItem
        x: -104 - 12
        y: 8
        visible: strip.lead
        name: strip.namePrefix + "All"
        onTap: strip.leadTapped()
    }
}
