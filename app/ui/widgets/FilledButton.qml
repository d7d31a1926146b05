import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The gold button of a screen's main action; focused it gets a white border and a gold glow.
Button {
    id: control

    implicitHeight: 48
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: control.text
        font: control.font
        color: Theme.ink
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 12
        color: Theme.gold
        opacity: control.enabled ? 1 : 0.38
        border.width: control.activeFocus ? 3 : 0
        border.color: "white"

        SoftGlow {
            z: -1
            anchors.fill: parent
            cornerRadius: 12
            blur: 16
            color: "#CCFFC21A"
            visible: control.activeFocus
        }
    }
}
