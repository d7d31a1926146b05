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

    implicitWidth: leftPadding + glyph.width + 8 + label.implicitWidth + rightPadding
    implicitHeight: Math.max(46, label.implicitHeight + topPadding + bottomPadding)
    leftPadding: 14
    rightPadding: 16
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus

    background: Rectangle {
        radius: 12
        color: pill.lit ? Theme.gold : "#F2181B21"
        border.width: pill.activeFocus ? 2.5 : 1
        border.color: pill.activeFocus ? "white" : "#1FFFFFFF"
    }

    contentItem: Item {
        Icon {
            id: glyph

            anchors.verticalCenter: parent.verticalCenter
            name: pill.iconName
            size: 20
            color: pill.lit ? Theme.ink : "white"
        }

        Text {
            id: label

            anchors.left: glyph.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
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
