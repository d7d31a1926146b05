import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A choice chip: checked shows the selection in gold, focus a thick gold border; an optional
// icon goes before the text. A round chip is a circle around its short text.
Button {
    id: control

    property string iconName
    property bool round: false

    implicitWidth: round ? implicitHeight : Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                     implicitContentWidth + leftPadding + rightPadding)
    checkable: true
    leftPadding: round ? 0 : 14
    rightPadding: round ? 0 : 14
    topPadding: 8
    bottomPadding: 8
    font.family: Theme.font
    font.pixelSize: 14
    font.weight: Font.ExtraBold

    contentItem: Row {
        spacing: 6

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: control.iconName !== ""
            name: control.iconName
            size: 18
            color: control.checked ? Theme.gold : "white"
        }

        PlainText {
            anchors.verticalCenter: parent.verticalCenter
            width: control.round ? control.availableWidth : implicitWidth
            text: control.text
            font: control.font
            horizontalAlignment: control.round ? Text.AlignHCenter : Text.AlignLeft
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: control.round ? height / 2 : 8
        color: control.activeFocus ? "#3A3D47" : control.checked ? "#66FFC21A" : Theme.field
        border.width: control.activeFocus ? 3.5 : 1
        border.color: control.activeFocus || control.checked ? Theme.gold : Theme.line
    }
}
