pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// A series' episodes: the heading, one chip per season (the shown one selected) and the cards
// of the shown season's episodes, in two columns from 900 wide.
Column {
    id: section

    property DetailScreenState detail
    readonly property int columns: width >= 900 ? 2 : 1

    spacing: 12
    topPadding: 12

    Text {
        text: qsTr("episodes")
        color: "white"
        font: Brand.head(24)
    }

    TvListView {
        objectName: "detailSeasons"
        width: section.width
        height: 40
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: section.detail.seasonLabels

        delegate: Chip {
            required property string modelData
            required property int index

            objectName: "seasonChip" + index
            text: modelData
            checkable: false
            checked: index === section.detail.seasonIndex
            onClicked: section.detail.chooseSeason(index)
        }
    }

    Grid {
        columns: section.columns
        columnSpacing: 12
        rowSpacing: 10

        Repeater {
            model: section.detail.episodes

            EpisodeCard {
                width: (section.width - (section.columns * 12 - 12)) / section.columns
                onTap: section.detail.playEpisodeAt(index)
            }
        }
    }
}
