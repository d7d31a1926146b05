import QtQuick
import ZeltoTV

// One line of the viewer's own: its kind's tag, label and state, and its actions. Another
// active line offers to watch with it; put in use, its edit button takes the keys.
LineCard {
    id: card

    // The roles of the lines section's model, with current.
    required property int lineId
    required property string kindTag
    required property string label
    required property bool active
    required property string details

    signal use
    signal edit
    signal remove

    implicitHeight: 72
    keysTo: editButton

    Rectangle {
        id: tag

        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: tagText.implicitWidth + 12
        height: 22
        radius: 6
        visible: card.kindTag !== ""
        color: "#1FFFC21A"

        Text {
            id: tagText

            objectName: "lineKindTag"
            anchors.centerIn: parent
            text: card.kindTag
            color: Theme.gold
            font.family: Theme.font
            font.pixelSize: 11
            font.weight: Font.ExtraBold
        }
    }

    Column {
        x: tag.visible ? tag.x + tag.width + 12 : 14
        anchors.verticalCenter: parent.verticalCenter
        width: actions.x - x - 12
        spacing: 4

        PlainText {
            objectName: "lineLabel"
            width: parent.width
            text: card.label
            font.pixelSize: 15
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "lineDetails"
            width: parent.width
            text: card.details
            color: card.active ? Theme.success : Theme.grey
            font.family: Theme.font
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }

    Row {
        id: actions

        x: card.width - width - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Rectangle {
            objectName: "lineInUse"
            anchors.verticalCenter: parent.verticalCenter
            visible: card.current
            width: inUseText.implicitWidth + 20
            height: 28
            radius: 14
            color: "#26FFC21A"
            border.width: 1
            border.color: Theme.gold

            Text {
                id: inUseText

                anchors.centerIn: parent
                text: qsTr("in_use")
                color: Theme.gold
                font.family: Theme.font
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }

        TextButton {
            objectName: "lineUse"
            anchors.verticalCenter: parent.verticalCenter
            visible: !card.current && card.active
            text: qsTr("use_this")
            onClicked: card.use()
        }

        IconButton {
            id: editButton

            objectName: "lineEdit"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "edit"
            iconSize: 20
            tooltip: qsTr("line_edit")
            tooltipAbove: true
            Accessible.name: qsTr("line_edit")
            onClicked: card.edit()
        }

        IconButton {
            objectName: "lineRemove"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "delete"
            iconSize: 20
            tooltip: qsTr("delete")
            tooltipAbove: true
            Accessible.name: qsTr("delete")
            onClicked: card.remove()
        }
    }
}
