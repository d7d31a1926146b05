import QtQuick
import ZeltoTV

// The update card: the release and its notes, the forced note or the last error, then the
// two buttons, or the download's progress while an installation is under way.
Rectangle {
    id: card

    required property UpdateGate logic
    readonly property Item updateButton: updateNow

    objectName: "updateCard"
    implicitHeight: body.implicitHeight + 2 * 22
    radius: 22
    color: Theme.surface

    Column {
        id: body

        x: 22
        y: 22
        width: card.width - 2 * 22

        Row {
            spacing: 14

            Rectangle {
                width: 46
                height: 46
                radius: 14
                color: Theme.gold

                Icon {
                    anchors.centerIn: parent
                    name: "system_update"
                    size: 26
                    color: Theme.ink
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: body.width - 46 - 14

                Text {
                    objectName: "updateTitle"
                    width: parent.width
                    text: qsTr("update_title")
                    color: "white"
                    font: Brand.head(24)
                    lineHeight: Brand.headLineHeight
                    wrapMode: Text.WordWrap
                }

                // The release's version comes from the service.
                PlainText {
                    objectName: "updateVersion"
                    width: parent.width
                    text: card.logic.versionLine
                    color: Theme.grey
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
        }

        Item {
            width: 1
            height: 14
            visible: notes.visible
        }

        PlainText {
            id: notes

            objectName: "updateNotes"
            width: body.width
            visible: text !== ""
            text: card.logic.notes
            font.pixelSize: 15
            lineHeight: 1.45
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: 10
            visible: forcedNote.visible
        }

        Text {
            id: forcedNote

            objectName: "updateForced"
            width: body.width
            visible: card.logic.forced
            text: qsTr("update_forced")
            color: Theme.gold
            font.family: Theme.font
            font.pixelSize: 13
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: 10
            visible: errorLine.visible
        }

        Text {
            id: errorLine

            objectName: "updateError"
            width: body.width
            visible: text !== ""
            text: card.logic.error
            color: "#FCA5A5"
            font.family: Theme.font
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: 18
        }

        Row {
            visible: !card.logic.downloading
            spacing: 10

            OutlinedButton {
                objectName: "updateLater"
                width: (body.width - 10) / 2
                leftPadding: 12
                rightPadding: 12
                visible: !card.logic.forced
                text: qsTr("later")
                onClicked: card.logic.postpone()
            }

            FilledButton {
                id: updateNow

                objectName: "updateNow"
                width: card.logic.forced ? body.width : (body.width - 10) / 2
                implicitHeight: 50
                leftPadding: 12
                rightPadding: 12
                iconName: "download"
                text: qsTr("update_now")
                onClicked: card.logic.update()
                TvFirstFocus.first: true
            }
        }

        Column {
            width: body.width
            visible: card.logic.downloading
            spacing: 8

            Rectangle {
                objectName: "updateProgressBar"
                width: parent.width
                height: 8
                radius: 6
                color: "#26FFFFFF"

                Rectangle {
                    width: parent.width * Math.min(1, card.logic.progress)
                    height: parent.height
                    radius: parent.radius
                    color: Theme.gold
                }
            }

            Text {
                objectName: "updateProgress"
                width: parent.width
                text: card.logic.progressText
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 13
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
