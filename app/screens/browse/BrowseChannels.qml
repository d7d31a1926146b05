import QtQuick
import ZeltoTV

// Home's strip of the service's popular channels, led by the tile to the whole channel list;
// placeholders while they are picked, nothing when there are none.
Column {
    id: strip

    property BrowseTabState browse

    // Its own condition, not visible: a hidden tab would fold every row and lose its place.
    readonly property bool wanted: browse.channelsShown && (browse.channelsPending || browse.channels.count > 0)

    visible: wanted
    height: wanted ? implicitHeight : 0

    SectionTitle {
        width: strip.width
        title: qsTr("my_channels")
        hasMore: true
        moreLabel: qsTr("all")
        moreName: "homeChannelsMore"
        onMore: strip.browse.goTab(1)
    }

    SkeletonStrip {
        visible: strip.browse.channelsPending
        tileWidth: 104
        tileHeight: 104
        count: 5
        radius: 16
    }

    ChannelStrip {
        visible: !strip.browse.channelsPending
        width: strip.width
        channels: strip.browse.channels
        lead: true
        namePrefix: "homeChannelTile"
        onLeadTapped: strip.browse.goTab(1)
    }
}
