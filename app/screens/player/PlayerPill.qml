import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The pill-shaped action button of the player's overlays: gold when focused or strong.
AbstractButton {
    id: pill

    property string iconName
    // Drawn gold even without the focus.
    property bool strong: false
    readonly property bool lit: activeFocus || strong
    readonly property color ink: lit ? Theme.ink : "white"

    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(46, implicitContentHeight + topPadding + bottomPadding)
    // The icon sits in the left padding: 14, the icon of 20, then 8 before the label.
    leftPadding: 42
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: 12
        color: pill.lit ? Theme.gold : "#F2181B21"
        border.width: pill.activeFocus ? 2.5 : 1
        border.color: pill.activeFocus ? "white" : "#1FFFFFFF"

        Icon {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: 20
            color: pill.ink
        }
    }

    contentItem: Text {
        text: pill.text
        color: pill.ink
        font.family: Theme.font
        font.pixelSize: 15
        font.weight: Font.Bold
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
