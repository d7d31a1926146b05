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

    implicitWidth: content.implicitWidth + leftPadding + rightPadding
    implicitHeight: Math.max(46, content.implicitHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: 12
        color: pill.lit ? Theme.gold : "#F2181B21"
        border.width: pill.activeFocus ? 2.5 : 1
        border.color: pill.activeFocus ? "white" : "#1FFFFFFF"
    }

    contentItem: Row {
        id: content

        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: 20
            color: pill.lit ? Theme.ink : "white"
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.availableWidth - 28)
            text: pill.text
            color: pill.lit ? Theme.ink : "white"
            font.family: Theme.font
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
