import QtQuick
import ZeltoTV

// One tab of the navigation rail: an icon pill, gold while selected, and its label; the gold
// frame shows the focus.
Item {
    id: item

    property string icon
    property string selectedIcon
    property string label
    property bool selected: false
    readonly property bool focused: activeFocus

    signal tap

    function activate() {
        item.tap();
    }

    implicitWidth: 80
    implicitHeight: 8 + 34 + 4 + caption.implicitHeight + 8
    activeFocusOnTab: true

    Rectangle {
        objectName: "railRing"
        anchors.fill: parent
        radius: 16
        color: item.focused ? "#33FFC21A" : "transparent"
        border.width: 3
        border.color: item.focused ? Theme.gold : "transparent"

        Behavior on color {
            ColorAnimation {
                duration: 140
            }
        }
        Behavior on border.color {
            ColorAnimation {
                duration: 140
            }
        }
    }

    Rectangle {
        objectName: "railPill"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        width: 56
        height: 34
        radius: 17
        color: item.selected ? Theme.gold : "transparent"

        Icon {
            anchors.centerIn: parent
            name: item.selected ? item.selectedIcon : item.icon
            color: item.selected ? Theme.ink : item.focused ? "white" : Theme.grey
        }
    }

    Text {
        id: caption

        y: 8 + 34 + 4
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: item.label
        color: item.selected || item.focused ? "white" : Theme.grey
        font.family: Theme.font
        font.pixelSize: 12
        font.weight: item.selected || item.focused ? Font.ExtraBold : Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: item.tap()
    }
}
