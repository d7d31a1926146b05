import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The gold button of a screen's main action, with an icon before its text when iconName is
// given; focused it gets a white border and a gold glow. While busy it shows a turning ring
// instead of its text and looks disabled; it keeps the focus, so the screen ignores its presses
// meanwhile. A danger button, for what cannot be undone, is red with white text.
Button {
    id: control

    property string iconName
    property bool busy: false
    property bool danger: false
    readonly property color textColor: danger ? "white" : Theme.ink

    implicitHeight: 48
    leftPadding: 24
    rightPadding: 24
    font.family: Theme.font
    font.pixelSize: 15
    font.weight: Font.ExtraBold

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.busy ? "transparent" : control.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        leftPadding: control.iconName !== "" ? 28 : 0

        // Just before the centred text.
        Icon {
            x: (parent.width - parent.leftPadding - parent.contentWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== "" && !control.busy
            name: control.iconName
            size: 20
            color: control.textColor
        }

        ProgressRing {
            objectName: "busyRing"
            anchors.centerIn: parent
            width: 22
            height: 22
            visible: control.busy
            color: control.textColor
        }
    }

    background: Rectangle {
        implicitHeight: 48
        radius: 12
        color: control.danger ? Theme.danger : Theme.gold
        opacity: control.enabled && !control.busy ? 1 : 0.38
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
