import QtQuick
import ZeltoTV

// The notice of a line without a visible movie or series category, with the way to the live
// tab, its page's first focus on a television.
Item {
    id: empty

    property BrowseTabState browse

    objectName: "browseEmpty"

    Column {
        anchors.centerIn: parent
        width: Math.min(480, empty.width - 48)
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "live"
            size: 56
            color: Theme.grey
        }

        Text {
            objectName: "browseEmptyText"
            width: parent.width
            text: empty.browse.kind === 2 ? qsTr("no_series_line") : qsTr("no_movies_line")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 17
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        FilledButton {
            objectName: "browseLive"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("live")
            iconName: "live"
            onClicked: empty.browse.goTab(1)
            TvFirstFocus.first: Tv.tvMode
        }
    }
}
