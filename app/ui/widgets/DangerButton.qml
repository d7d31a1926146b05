import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The red button that confirms deleting something for good: white text on red; focused it
// gets a white border.
Button {
    id: control

    implicitHeight: 44
    leftPadding: 20
    rightPadding: 20
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: control.text
        font: control.font
        color: "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 12
        color: Theme.danger
        border.width: control.activeFocus ? 3 : 0
        border.color: "white"
    }
}
