pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The navigation bar of narrow windows: the five tabs side by side.
Rectangle {
    id: bar

    property var tabs: []
    property int current: 0

    signal chosen(int index)

    height: 64
    color: Theme.bar

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.tabs

            Item {
                id: entry

                required property int index
                required property var modelData
                readonly property bool selected: bar.current === index

                function activate() {
                    bar.chosen(entry.index);
                }

                objectName: "barItem" + index
                width: bar.width / Math.max(1, bar.tabs.length)
                height: bar.height
                activeFocusOnTab: true

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 8
                    width: 56
                    height: 28
                    radius: 14
                    color: entry.selected ? Theme.gold : entry.activeFocus ? Theme.focus : "transparent"

                    Icon {
                        anchors.centerIn: parent
                        name: entry.selected ? entry.modelData.selectedIcon : entry.modelData.icon
                        color: entry.selected ? Theme.ink : Theme.grey
                    }
                }

                Text {
                    y: 40
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: entry.modelData.label
                    color: entry.selected ? "white" : Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.chosen(entry.index)
                }
            }
        }
    }
}
