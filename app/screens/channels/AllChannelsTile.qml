import QtQuick
import QtQuick.Shapes
import ZeltoTV

// The tile at the head of a channel row that leads to the whole channel list.
Column {
    id: tile

    property real size: 104
    property string name: "allChannelsTile"

    signal tap

    width: size
    spacing: 6

    FocusRing {
        objectName: tile.name
        width: tile.size
        height: tile.size
        radius: 16
        focusScale: 1.08
        onTap: tile.tap()

        Rectangle {
            anchors.fill: parent
            radius: 16
            color: Theme.field
            border.width: 1
            border.color: "#66FFC21A"
        }

        Shape {
            anchors.fill: parent

            ShapePath {
                strokeColor: Qt.rgba(1, 0.76, 0.1, 0.55)
                strokeWidth: 1.4
                fillColor: "transparent"
                startX: 0
                startY: tile.size * 0.18

                PathLine {
                    x: tile.size * 0.24
                    y: 0
                }

                PathMove {
                    x: tile.size * 0.5
                    y: 0
                }

                PathLine {
                    x: tile.size
                    y: tile.size * 0.3
                }
            }

            ShapePath {
                strokeColor: Qt.rgba(1, 0.76, 0.1, 0.33)
                strokeWidth: 1.4
                fillColor: "transparent"
                startX: tile.size * 0.78
                startY: tile.size

                PathLine {
                    x: tile.size
                    y: tile.size * 0.78
                }
            }
        }

        Text {
            anchors.fill: parent
            anchors.margins: 10
            text: qsTr("all_channels_tile")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 13
            font.weight: Font.Bold
            lineHeight: 1.25
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
        }
    }

    // A caption line of one space, so that the tile lines up with the channel tiles.
    Text {
        text: " "
        font.family: Theme.font
        font.pixelSize: 12
    }
}
