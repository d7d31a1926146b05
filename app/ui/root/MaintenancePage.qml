import QtQuick
import ZeltoTV

// The full page shown while the service is in maintenance; it goes by itself when the
// maintenance is over.
Rectangle {
    id: page

    property string title
    property string message

    objectName: "maintenancePage"
    color: Theme.page

    Column {
        anchors.centerIn: parent
        width: Math.min(520, page.width - 2 * 28)
        spacing: 18

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 52
            wordmark: true
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 18
            color: "#1FFFC21A"
            border.color: "#59FFC21A"

            Icon {
                anchors.centerIn: parent
                name: "wrench"
                size: 30
                color: Theme.gold
            }
        }

        PlainText {
            objectName: "maintTitle"
            width: parent.width
            text: page.title
            font: Brand.head(26)
            lineHeight: Brand.headLineHeight
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        PlainText {
            objectName: "maintMessage"
            width: parent.width
            text: page.message
            color: "#C3C7CF"
            font.pixelSize: 15
            lineHeight: 1.5
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10

            ProgressRing {
                anchors.verticalCenter: parent.verticalCenter
            }

            Text {
                objectName: "maintWait"
                width: Math.min(implicitWidth, page.width - 2 * 28 - 26)
                text: qsTr("maint_wait")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 13
                wrapMode: Text.WordWrap
            }
        }
    }
}
