import QtQuick
import ZeltoTV

// The player's settings dialog: its heading and close button over the player's options.
Item {
    id: dialog

    // Given by the player; the options are the same for a channel and a movie.
    property bool live

    objectName: "playerSettings"
    width: 512
    height: Math.min(content.implicitHeight, Window.height * 0.88 - 48)

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content

            width: parent.width
            spacing: 14

            Item {
                width: parent.width
                height: close.height

                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("player_settings")
                    color: "white"
                    font: Brand.head(24)
                }

                IconButton {
                    id: close

                    objectName: "playerSettingsClose"
                    anchors.right: parent.right
                    iconName: "close"
                    onClicked: Navigator.pop()
                }
            }

            PlayerSettingsBody {
                width: parent.width
            }
        }
    }
}
