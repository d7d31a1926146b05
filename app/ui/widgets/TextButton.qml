import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A button of gold text alone, with optional icons before and after the text; focused it
// fills gold.
Button {
    id: control

    property string leadingIcon
    property string trailingIcon

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font.family: Theme.font
    font.pixelSize: 14
    font.weight: Font.Bold

    contentItem: Row {
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.leadingIcon !== ""
            name: control.leadingIcon
            size: 18
            color: control.activeFocus ? Theme.ink : Theme.gold
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            font: control.font
            color: control.activeFocus ? Theme.ink : Theme.gold
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.trailingIcon !== ""
            name: control.trailingIcon
            size: 18
            color: control.activeFocus ? Theme.ink : Theme.gold
        }
    }

    background: Rectangle {
        radius: 10
        color: control.activeFocus ? Theme.gold : "transparent"
    }
}
