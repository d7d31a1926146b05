import QtQuick
import ZeltoTV

// How many screens the line streams on at once, shared by all profiles, and how to get more.
Rectangle {
    id: note

    property int screens: 1

    implicitHeight: Math.max(mark.height, texts.implicitHeight) + 2 * 16
    radius: 16
    color: "transparent"
    border.width: 1
    border.color: Theme.line

    Rectangle {
        id: mark

        x: 16
        y: 16
        width: 40
        height: 40
        radius: 10
        color: "#1FFFC21A"

        Icon {
            anchors.centerIn: parent
            name: "tv"
            size: 22
            color: Theme.gold
        }
    }

    Column {
        id: texts

        x: mark.x + mark.width + 14
        y: 16
        width: note.width - x - 16
        spacing: 4

        Text {
            objectName: "screensTitle"
            width: parent.width
            text: qsTr("screens_title").replace("{n}", note.screens)
            color: "white"
            font.family: Theme.font
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            text: qsTr("screens_more")
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
    }
}
