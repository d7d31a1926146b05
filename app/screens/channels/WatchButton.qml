import QtQuick
import ZeltoTV

// The gold button that plays a channel: a play icon before its text.
FilledButton {
    id: control

    contentItem: Row {
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: "play"
            size: 20
            color: Theme.ink
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: Theme.ink
        }
    }
}
