import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// One key of the PIN keypad: a digit, or the backspace icon for "<".
Button {
    id: key

    property string value

    objectName: value === "<" ? "pinKeyBack" : "pinKey" + value
    implicitWidth: 68
    implicitHeight: 58
    padding: 0
    text: value
    font.family: Theme.font
    font.pixelSize: 22
    font.weight: Font.ExtraBold

    contentItem: Item {
        Text {
            anchors.centerIn: parent
            visible: key.value !== "<"
            text: key.value
            font: key.font
            color: key.activeFocus ? Theme.ink : "white"
        }

        Icon {
            anchors.centerIn: parent
            visible: key.value === "<"
            name: "backspace"
            color: key.activeFocus ? Theme.ink : "white"
        }
    }

    background: Rectangle {
        radius: 14
        color: key.activeFocus ? Theme.gold : key.down ? "#29FFFFFF" : "#14FFFFFF"
    }
}
