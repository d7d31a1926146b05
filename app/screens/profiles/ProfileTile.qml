import QtQuick
import ZeltoTV

// A tile of the profile chooser: the profile's picture (or, for the add tile, a box with a
// plus), its name and a grey label below; in manage mode the picture carries an edit mark.
// The ring is drawn over the tile's edge, so the texts keep clear of its sides and bottom.
FocusRing {
    id: tile

    property real size: 132
    property string profileName
    property string picture
    property bool lockedProfile: false
    property string note
    property bool manage: false
    property bool addTile: false
    readonly property real textInset: 8

    width: size
    height: column.implicitHeight + textInset
    radius: 16
    focusScale: 1.08

    Column {
        id: column

        width: tile.size
        spacing: 8

        Item {
            width: tile.size
            height: tile.size

            ProfileAvatar {
                anchors.fill: parent
                visible: !tile.addTile
                size: tile.size
                url: tile.picture
            }

            Rectangle {
                anchors.fill: parent
                visible: tile.manage && !tile.addTile
                radius: 0.16 * tile.size
                color: "#8C000000"

                Icon {
                    anchors.centerIn: parent
                    name: "edit"
                    size: 36
                    color: "white"
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: tile.addTile
                radius: 0.16 * tile.size
                color: "transparent"
                border.width: 2
                border.color: "#33FFFFFF"

                Icon {
                    anchors.centerIn: parent
                    name: "add"
                    size: 0.42 * tile.size
                    color: Theme.grey
                }
            }
        }

        PlainText {
            objectName: "tileName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: tile.size - 2 * tile.textInset
            text: tile.profileName
            font.pixelSize: 15
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.lockedProfile
                name: "lock"
                size: 13
                color: Theme.grey
            }

            PlainText {
                objectName: "tileNote"
                width: Math.min(implicitWidth, tile.size - 2 * tile.textInset - (tile.lockedProfile ? 17 : 0))
                text: tile.note
                color: Theme.grey
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
    }
}
