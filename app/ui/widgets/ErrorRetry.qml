import QtQuick
import ZeltoTV

// Shown in place of a list that failed to load: the message and a button that tries again,
// which on a television is its page's first focus.
Item {
    id: root

    property string message
    property string label

    signal retry

    implicitWidth: column.implicitWidth + 48
    implicitHeight: column.implicitHeight + 48

    Column {
        id: column

        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width - 48)
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "wifi_off"
            size: 40
            color: Theme.grey
        }

        Item {
            width: 1
            height: 12
        }

        PlainText {
            objectName: "errorMessage"
            width: parent.width
            text: root.message
            color: Theme.grey
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Item {
            width: 1
            height: 14
        }

        OutlinedButton {
            id: button

            objectName: "errorRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            onClicked: root.retry()
            // On a television it is the page's first focus when the view shows.
            TvFirstFocus.first: Tv.tvMode
        }
    }
}
