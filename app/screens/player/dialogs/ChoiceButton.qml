import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// An option button of the player's menus: gold while focused, a faint gold with gold text
// while chosen. A full one spans its column with a check mark on the chosen one; a compact
// one is as wide as its label and shows the choice by colour alone.
AbstractButton {
    id: choice

    property bool selected: false
    property bool autofocus: false
    property bool compact: false
    readonly property color ink: activeFocus ? Theme.ink : selected ? Theme.gold : "white"
    readonly property bool checkShown: !compact && selected

    implicitWidth: leftPadding + implicitContentWidth + rightPadding
    implicitHeight: Math.max(46, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: checkShown ? 16 + 20 + 8 : 16
    topPadding: 10
    bottomPadding: 10
    focusPolicy: Qt.StrongFocus

    Component.onCompleted: {
        if (autofocus)
            Tv.autofocus(choice);
    }

    background: Rectangle {
        radius: 10
        color: choice.activeFocus ? Theme.gold : choice.selected ? "#26FFC21A" : "#14FFFFFF"
    }

    // Track names come from the stream.
    contentItem: PlainText {
        text: choice.text
        color: choice.ink
        font.pixelSize: 15
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: choice.compact ? Text.AlignHCenter : Text.AlignLeft
    }

    Icon {
        objectName: "check"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: choice.checkShown
        name: "check"
        size: 20
        color: choice.ink
    }
}
