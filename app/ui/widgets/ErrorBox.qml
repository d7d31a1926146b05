import QtQuick
import ZeltoTV

// The message of a failed attempt, as the service or the form's rules give it: light red
// text in a red-tinted box with a red border.
Rectangle {
    id: box

    property string message

    visible: message !== ""
    implicitHeight: label.implicitHeight + 24
    radius: 12
    color: "#1FCF6679"
    border.width: 1
    border.color: Theme.error

    PlainText {
        id: label

        objectName: "errorText"
        x: 14
        y: 12
        width: box.width - 28
        text: box.message
        color: "#F4B6C0"
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }
}
