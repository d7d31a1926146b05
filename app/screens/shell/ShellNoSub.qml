import QtQuick
import ZeltoTV

// In place of the browsing tabs when the line has no content source.
Item {
    objectName: "noSub"

    Column {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 56)
        spacing: 24

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 44
            wordmark: true
        }

        Text {
            objectName: "noSubText"
            width: parent.width
            text: qsTr("no_sub")
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 15
            lineHeight: 1.5
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
