import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A secondary button: white (or its tint) on a faint fill, with an optional icon before the
// text; focused it turns gold with a gold border.
Button {
    id: control

    property string iconName
    property color tint: "white"

    implicitHeight: 48
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.Bold

    // The label, sized by its own text's width (which eliding does not shrink), with the icon
    // just before the centred text.
    contentItem: Text {
        text: control.text
        font: control.font
        color: control.activeFocus ? Theme.ink : control.tint
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        leftPadding: control.iconName !== "" ? 28 : 0

        Icon {
            x: (parent.width - parent.leftPadding - parent.contentWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: 20
            color: parent.color
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 12
        color: control.activeFocus ? Theme.gold : Theme.hover
        opacity: control.enabled ? 1 : 0.38
        border.width: control.activeFocus ? 3 : 1
        border.color: control.activeFocus ? Theme.gold : control.tint === Qt.color("white") ? Theme.line : control.tint
    }
}
