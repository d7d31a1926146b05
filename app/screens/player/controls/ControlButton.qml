import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A round button of the player's controls: gold with dark content while focused, a faint
// white fill while the pointer is over it; the primary one (play) is larger. Without an
// action it is dimmed and takes neither focus nor presses.
AbstractButton {
    id: button

    property string iconName
    property string label
    property string tooltip
    property bool primary: false
    property bool hasAction: true
    readonly property bool lit: activeFocus
    readonly property real side: primary ? 60 : 46
    readonly property real iconSize: label !== "" ? 22 : primary ? 36 : 26

    implicitHeight: side
    implicitWidth: Math.max(side, leftPadding + implicitContentWidth + rightPadding)
    leftPadding: label === "" ? (side - iconSize) / 2 : 14
    rightPadding: leftPadding
    topPadding: (side - iconSize) / 2
    bottomPadding: topPadding
    enabled: hasAction
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    scale: lit ? 1.12 : 1

    Behavior on scale {
        NumberAnimation {
            duration: 130
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    background: Rectangle {
        radius: height / 2
        color: button.lit ? Theme.gold : button.hovered ? "#33FFFFFF" : button.primary ? "#26FFFFFF" : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: 130
            }
        }

        SoftGlow {
            z: -1
            anchors.fill: parent
            cornerRadius: height / 2
            blur: 18
            color: Theme.glow
            visible: button.lit
        }
    }

    contentItem: Row {
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: button.iconSize
            color: button.lit ? Theme.ink : "white"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.label !== ""
            text: button.label
            // Labels can be a provider's category title.
            textFormat: Text.PlainText
            color: button.lit ? Theme.ink : "white"
            font.family: Theme.font
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }

    Tooltip {
        objectName: button.objectName + "Tooltip"
        text: button.tooltip
        shown: button.hovered
    }
}
