import QtQuick
import ZeltoTV

// The row of one live category: its heading with "all" and its first channels, placeholders
// while they load. The tab's list builds it as it scrolls into view, and it asks for its
// channels then; it takes no room when the category has none.
Column {
    id: row

    required property int index
    required property string title
    required property bool loaded
    required property bool empty
    required property ChannelListModel channels
    property LiveRowsModel rows

    signal more(int row)

    objectName: "liveRow" + index
    visible: !empty
    height: empty ? 0 : implicitHeight
    Component.onCompleted: rows.fill(index)

    SectionTitle {
        width: row.width
        title: row.title
        hasMore: true
        moreLabel: qsTr("all")
        moreName: "liveRowMore" + row.index
        onMore: row.more(row.index)
    }

    SkeletonStrip {
        visible: !row.loaded
        width: row.width
    }

    ChannelStrip {
        visible: row.loaded
        width: row.width
        channels: row.channels
        namePrefix: "liveRow" + row.index + "Tile"
    }
}
