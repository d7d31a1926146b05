import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A secondary button: white on a faint fill; focused it turns gold with a gold border.
Button {
    id: control

    implicitHeight: 48
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.Bold

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.activeFocus ? Theme.ink : "white"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 12
        color: control.activeFocus ? Theme.gold : Theme.hover
        opacity: control.enabled ? 1 : 0.38
        border.width: control.activeFocus ? 3 : 1
        border.color: control.activeFocus ? Theme.gold : Theme.line
    }
}
