import QtQuick
import ZeltoTV

// One category row of the browse tab: its heading with the button to the whole category, and
// placeholders until its titles are there; a row that loaded no titles takes no space. Its
// titles load when the row is first built.
Column {
    id: row

    required property int index
    required property string heading
    required property bool loaded
    required property ItemListModel posters
    property BrowseTabState browse

    // Its own condition, not visible: a hidden tab would fold every row and lose its place.
    readonly property bool wanted: !loaded || posters.count > 0

    visible: wanted
    height: wanted ? implicitHeight : 0

    Component.onCompleted: browse.fillRow(index)

    SectionTitle {
        width: row.width
        title: row.heading
        hasMore: true
        moreLabel: qsTr("all")
        moreName: "rowAll" + row.index
        onMore: row.browse.openCategory(row.index)
    }

    SkeletonStrip {
        visible: !row.loaded
        width: row.width
        tileWidth: 128
        tileHeight: 192
        count: 6
        radius: 12
    }

    PosterStrip {
        visible: row.loaded
        width: row.width
        posters: row.posters
        namePrefix: "rowCard" + row.index + "_"
        onTapped: index => row.browse.openRowTitle(row.index, index)
    }
}
