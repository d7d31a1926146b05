pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The stream could not be opened: try again, another preset, an outside player, or back. While
// it shows, the arrows move among its pills only; each time it shows, "Try again" is first.
TvScope {
    id: panel

    required property PlayerScreenState player

    objectName: "playerError"
    width: Math.min(560, parent.width - 48)
    height: column.implicitHeight + 56

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "#F2111318"
        border.color: "#1FFFFFFF"
    }

    Column {
        id: column

        anchors.fill: parent
        anchors.margins: 28
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error"
            size: 44
            color: Theme.error
        }

        Text {
            width: parent.width
            text: qsTr("play_error")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 17
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Flow {
            width: parent.width
            spacing: 10

            PlayerPill {
                id: retry

                objectName: "errorRetry"
                focus: panel.visible
                iconName: "refresh"
                text: qsTr("retry")
                onClicked: panel.player.session.retry()
            }

            Repeater {
                model: panel.player.session.otherEngines

                PlayerPill {
                    required property int index
                    required property string modelData

                    objectName: "errorEngine" + index
                    iconName: "swap"
                    text: modelData
                    onClicked: panel.player.session.pickEngine(index)
                }
            }

            PlayerPill {
                objectName: "errorExternal"
                iconName: "open_outside"
                text: qsTr("external_player")
                onClicked: panel.player.external()
            }

            PlayerPill {
                objectName: "errorBack"
                iconName: "arrow_back"
                text: qsTr("back")
                onClicked: panel.player.leave()
            }
        }
    }
}
