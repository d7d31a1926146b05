import QtQuick
import ZeltoTV

// The place of a screen that is not built yet: the logo with the screen's title and lead, and
// on a page of its own a button back.
Rectangle {
    id: page

    property string title
    property string lead
    property bool closable: false

    color: Theme.page

    Column {
        anchors.centerIn: parent
        width: Math.min(520, page.width - 2 * 28)
        spacing: 14

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 52
            wordmark: true
        }

        Text {
            objectName: "placeholderTitle"
            width: parent.width
            text: page.title
            color: "white"
            font: Brand.head(26)
            lineHeight: Brand.headLineHeight
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            text: page.lead
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 15
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        TextButton {
            id: back

            objectName: "placeholderBack"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.closable
            text: qsTr("back")
            onClicked: Navigator.pop()
            Component.onCompleted: {
                if (page.closable)
                    Tv.autofocus(back);
            }
        }
    }
}
