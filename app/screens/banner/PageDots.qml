pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// A banner's page dots, one per page: the current one 22 wide and gold, the others 8 wide, all
// 4 high, their width and colour changing over 250 ms.
Row {
    id: dots

    required property int count
    required property int current
    // The start of the dots' object names, each followed by its page.
    required property string namePrefix
    property color otherColor: "white"

    spacing: 6

    Repeater {
        model: dots.count

        Rectangle {
            required property int index
            readonly property bool current: index === dots.current

            objectName: dots.namePrefix + index
            width: current ? 22 : 8
            height: 4
            radius: 2
            color: current ? Theme.gold : dots.otherColor

            Behavior on width {
                NumberAnimation {
                    duration: 250
                }
            }

            Behavior on color {
                ColorAnimation {
                    duration: 250
                }
            }
        }
    }
}
