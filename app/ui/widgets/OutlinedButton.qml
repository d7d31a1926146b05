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

    // Sized by its text's own width (the row's second child), not the row's, which the text's
    // elided width shrinks: a button without a width of its own would take its padding's alone.
    contentItem: Item {
        implicitWidth: children[0].children[1].implicitWidth + (control.iconName !== "" ? 28 : 0)
        implicitHeight: children[0].implicitHeight

        Row {
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: 20
                color: control.activeFocus ? Theme.ink : control.tint
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, control.availableWidth - (control.iconName !== "" ? 28 : 0))
                text: control.text
                font: control.font
                color: control.activeFocus ? Theme.ink : control.tint
                elide: Text.ElideRight
            }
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
