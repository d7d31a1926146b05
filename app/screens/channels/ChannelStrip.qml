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
    // Below the heading above it, into which a focused tile's ring and glow reach.
    z: -1

    TvListView {
        id: tiles

        // Reaches above the strip, so that a focused tile's ring and glow show whole.
        y: -Theme.ringRoom
        width: parent.width
        height: parent.height + Theme.ringRoom
        orientation: ListView.Horizontal
        // The lead tile sits in the margin before the first channel and scrolls with them.
        leftMargin: strip.lead ? Theme.ringRoom + 104 + 12 : Theme.ringRoom
        rightMargin: Theme.ringRoom
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: strip.channels

        delegate: ChannelTile {
            channels: strip.channels
            namePrefix: strip.namePrefix
            topInset: Theme.ringRoom + 8
        }
    }

    AllChannelsTile {
        parent: tiles.contentItem
        x: -104 - 12
        y: Theme.ringRoom + 8
        visible: strip.lead
        name: strip.namePrefix + "All"
        onTap: strip.leadTapped()
    }
}
