pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The pulsing placeholders of a row that is still loading: count boxes with a caption bar
// under each, side by side, in one colour that swings between two dark greys while in view.
Item {
    id: strip

    property real tileWidth: 104
    property real tileHeight: 104
    property int count: 5
    property real radius: 16

    implicitWidth: 16 + count * (tileWidth + 12)
    implicitHeight: tileHeight + 30
    clip: true

    ItemInView {
        id: seen

        item: strip
    }

    // Holds the one colour of every placeholder.
    Rectangle {
        id: shade

        visible: false

        // Not a value source: this Qt crashes animating through one on an item being destroyed.
        SequentialAnimation {
            running: strip.visible && seen.inView
            loops: Animation.Infinite

            ColorAnimation {
                target: shade
                property: "color"
                from: "#1A1D23"
                to: "#272B33"
                duration: 1100
            }

            ColorAnimation {
                target: shade
                property: "color"
                from: "#272B33"
                to: "#1A1D23"
                duration: 1100
            }
        }
    }

    Row {
        x: 16
        spacing: 12

        Repeater {
            model: strip.count

            Column {
                spacing: 8

                Rectangle {
                    width: strip.tileWidth
                    height: strip.tileHeight
                    radius: strip.radius
                    color: shade.color
                }

                Rectangle {
                    width: strip.tileWidth * 0.7
                    height: 10
                    radius: 4
                    color: shade.color
                }
            }
        }
    }
}
