import QtQuick
import ZeltoTV

// The red pill that marks live television: a white dot and "LIVE".
Rectangle {
    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: 6
    color: Theme.live

    Row {
        id: row

        x: 8
        y: 3
        spacing: 5

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: "white"
        }

        Text {
            text: qsTr("live_badge")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 0.6
        }
    }
}
