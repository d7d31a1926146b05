import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A row of the account tab: an icon, a title with an optional grey line below it and an
// optional icon at the end; focused it gets a faint fill and a gold outline.
Button {
    id: row

    property string iconName
    property color iconColor: Theme.grey
    property color textColor: "white"
    property string subtitle
    property string trailingIcon
    property real trailingSize: 20

    implicitHeight: Math.max(56, texts.implicitHeight + 20)
    leftPadding: 12
    rightPadding: 12

    contentItem: Item {}

    Icon {
        id: icon

        x: row.leftPadding
        anchors.verticalCenter: parent.verticalCenter
        name: row.iconName
        size: 24
        color: row.iconColor
    }

    Column {
        id: texts

        x: icon.x + icon.width + 16
        width: row.width - row.rightPadding - x - (end.visible ? end.width + 12 : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.text
            color: row.textColor
            font.family: Theme.font
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }

        Text {
            width: parent.width
            visible: row.subtitle !== ""
            text: row.subtitle
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    Icon {
        id: end

        anchors.right: parent.right
        anchors.rightMargin: row.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        visible: row.trailingIcon !== ""
        name: row.trailingIcon
        size: row.trailingSize
        color: Theme.grey
    }

    background: Rectangle {
        radius: 12
        color: row.activeFocus || row.hovered ? Theme.hover : "transparent"
        border.width: row.activeFocus ? 2 : 0
        border.color: Theme.gold
    }
}
