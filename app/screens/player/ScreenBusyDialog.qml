pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// All of the line's screens are in use: who watches where, and the choice to watch here.
Column {
    id: dialog

    // "This subscription allows n screen(s) at once. Watching now:"
    property string lead
    // One line per stream that holds a screen.
    property list<string> streams

    objectName: "screenBusyDialog"
    width: 440
    spacing: 14

    Text {
        width: parent.width
        text: qsTr("screens_full")
        color: "white"
        font: Brand.head(24)
        lineHeight: Brand.headLineHeight
        wrapMode: Text.WordWrap
    }

    Text {
        objectName: "screenBusyLead"
        width: parent.width
        text: dialog.lead
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: 15
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: dialog.streams

        Rectangle {
            required property string modelData

            width: dialog.width
            height: streamText.implicitHeight + 20
            radius: 10
            color: "#0FFFFFFF"

            PlainText {
                id: streamText

                objectName: "screenBusyStream"
                anchors.fill: parent
                anchors.margins: 10
                verticalAlignment: Text.AlignVCenter
                text: parent.modelData
                font.pixelSize: 15
                elide: Text.ElideRight
            }
        }
    }

    Text {
        width: parent.width
        text: qsTr("screens_more")
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    Row {
        anchors.right: parent.right
        spacing: 12

        TextButton {
            objectName: "screenBusyCancel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("cancel")
            onClicked: Navigator.pop(false)
        }

        FilledButton {
            objectName: "screenBusyWatchHere"
            text: qsTr("watch_here")
            focus: true
            onClicked: Navigator.pop(true)
        }
    }
}
