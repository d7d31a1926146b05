import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// One switch of the settings screen on its card: a bold title, a grey hint and the switch at
// the end. The switch shows what is stored; pressing the row or the switch asks for the other
// value, which shows once it is stored.
Button {
    id: row

    property string hint
    property bool on: false
    property alias switchName: toggle.objectName

    signal flipped(bool on)

    implicitHeight: Math.max(texts.implicitHeight + 28, 64)
    leftPadding: 16
    rightPadding: 16
    onClicked: row.flipped(!row.on)

    contentItem: Item {}

    Column {
        id: texts

        x: row.leftPadding
        width: row.availableWidth - toggle.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: row.text
            color: "white"
            font.family: Theme.font
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            text: row.hint
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
    }

    ToggleSwitch {
        id: toggle

        anchors.right: parent.right
        anchors.rightMargin: row.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        checkable: false
        checked: row.on
        focusPolicy: Qt.NoFocus
        onClicked: row.flipped(!row.on)
    }

    background: SettingsCard {
        border.width: row.activeFocus ? 2 : 1
        border.color: row.activeFocus ? Theme.gold : Theme.line
    }
}
