import QtQuick
import ZeltoTV

// A square channel tile with its name below: a press plays the channel within the tile's list,
// a long press (or OK held, the info or menu key) opens the channel's sheet.
TvPress {
    id: tile

    required property int index
    required property string name
    required property string icon
    required property bool live
    // The list the tile belongs to, which the channel plays within.
    property ChannelListModel channels
    property real size: 104
    // Room above the tile for its focus ring to grow into.
    property real topInset: 0
    property string namePrefix: "channelTile"

    onPress: channels.play(index, tile)
    onLongPress: channels.openSheet(index, tile)

    Column {
        y: tile.topInset
        width: tile.size
        spacing: 6

        FocusRing {
            objectName: tile.namePrefix + tile.index
            width: tile.size
            height: tile.size
            radius: 16
            focusScale: 1.08
            onTap: tile.channels.play(tile.index, tile)

            Rectangle {
                anchors.fill: parent
                radius: 16
                color: Theme.field
                border.width: 1
                border.color: Theme.line
            }

            // In place of the logo while there is none.
            PlainText {
                anchors.fill: parent
                anchors.margins: 8
                visible: !logo.ready
                text: tile.name
                font.pixelSize: 13
                font.weight: Font.Bold
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }

            NetImage {
                id: logo

                anchors.fill: parent
                anchors.margins: tile.size * 0.17
                url: tile.icon
                fit: Image.PreserveAspectFit
                fallback: null
            }

            LiveDot {
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 9
                visible: tile.live
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: tile.channels.play(tile.index, tile)
                onPressAndHold: tile.channels.openSheet(tile.index, tile)
            }
        }

        PlainText {
            width: tile.size
            text: tile.name
            color: Theme.grey
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
