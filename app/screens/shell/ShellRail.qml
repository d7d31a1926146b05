pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The navigation rail of wide screens: the logo above one item per tab. A focus scope, so that
// it remembers its focused item, and a bound for the arrows.
TvScope {
    id: rail

    property var tabs: []
    property int current: 0

    signal chosen(int index)

    width: 96

    Rectangle {
        anchors.fill: parent
        color: Theme.bar
    }

    Column {
        x: 8
        y: 18

        BrandMark {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 30
        }

        Item {
            width: 1
            height: 22
        }

        Repeater {
            model: rail.tabs

            ShellRailItem {
                required property int index
                required property var modelData

                objectName: "railItem" + index
                width: 80
                icon: modelData.icon
                selectedIcon: modelData.selectedIcon
                label: modelData.label
                selected: rail.current === index
                onTap: rail.chosen(index)
            }
        }
    }
}
