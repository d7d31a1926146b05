import QtQuick
import ZeltoTV

// A switch of the profile editor with its title and a grey hint below it; the whole row
// flips it.
Item {
    id: row

    property alias title: label.text
    property alias hint: note.text
    property alias checked: toggle.checked
    property alias toggleName: toggle.objectName

    signal toggled(bool on)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 12

    Column {
        id: texts

        width: row.width - toggle.width - 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            id: label

            width: parent.width
            color: "white"
            font.family: Theme.font
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }

        Text {
            id: note

            width: parent.width
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }
    }

    MouseArea {
        anchors.fill: texts
        onClicked: row.toggled(!toggle.checked)
    }

    ToggleSwitch {
        id: toggle

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onToggled: row.toggled(checked)
    }
}
