import QtQuick
import ZeltoTV

// The notice area: the current notice floats at the bottom of the screen.
Rectangle {
    id: bar

    objectName: "noticeBar"
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    width: Math.min(parent.width - 32, label.implicitWidth + 32)
    height: label.implicitHeight + 28
    radius: 8
    color: Theme.field
    opacity: Notices.shown ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }

    PlainText {
        id: label

        objectName: "noticeText"
        anchors.fill: parent
        anchors.margins: 14
        text: Notices.text
        font.pixelSize: 14
        wrapMode: Text.WordWrap
    }
}
