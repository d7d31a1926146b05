import QtQuick
import ZeltoTV

// One category with its switch: on while the category is shown; its title is grey while it
// is hidden.
Item {
    id: tile

    required property int index
    required property string title
    required property bool shown

    signal toggled(bool shown)

    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 12
        color: toggle.activeFocus ? "#3A3D47" : Theme.field
        border.width: toggle.activeFocus ? 2 : 0
        border.color: Theme.gold
    }

    PlainText {
        objectName: "categoryTitle" + tile.index
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: tile.width - x - toggle.width - 32
        text: tile.title
        color: tile.shown ? "white" : Theme.grey
        font.pixelSize: 15
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    MouseArea {
        anchors.fill: parent
        onClicked: tile.toggled(!tile.shown)
    }

    ToggleSwitch {
        id: toggle

        objectName: "categorySwitch" + tile.index
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        checked: tile.shown
        onToggled: {
            tile.toggled(checked);
            // The state decides: the switch follows it again.
            checked = Qt.binding(() => tile.shown);
        }
    }
}
