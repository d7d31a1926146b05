pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// A soft glow around a rounded rectangle of the parent's size, drawn as rings that fade out
// over the blur width. Plain rectangles, so it draws on every scene graph backend.
Item {
    id: root

    property color color: Theme.glow
    property real cornerRadius: 0
    property real blur: 22
    property real spread: 1
    readonly property int rings: 6

    Repeater {
        model: root.rings

        Rectangle {
            required property int index
            readonly property real grow: root.spread + root.blur / 2 * (index + 1) / root.rings

            x: -grow
            y: -grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.cornerRadius + grow
            color: "transparent"
            border.width: root.blur / 2 / root.rings + 0.5
            border.color: root.color
            opacity: (1 - index / root.rings) / 2
        }
    }
}
