import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A text field of the theme: a dark fill with a faint outline that turns gold with the focus;
// the placeholder text serves as its label.
TextField {
    id: control

    implicitHeight: 52
    leftPadding: 16
    rightPadding: 16
    color: "white"
    placeholderTextColor: Theme.grey
    selectionColor: Theme.focus
    selectedTextColor: "white"
    font.family: Theme.font
    font.pixelSize: 16

    background: Rectangle {
        radius: 12
        color: Theme.field
        border.width: control.activeFocus ? 1.5 : 1
        border.color: control.activeFocus ? Theme.gold : Theme.line
    }
}
