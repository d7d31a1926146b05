import QtQuick
import QtQuick.Shapes
import ZeltoTV

// Rounds the corners of what lies beneath by painting the four corner pieces outside a
// rounded rectangle in the colour behind it; pictures cannot be clipped to a rounded shape on
// every scene graph backend.
Shape {
    id: root

    property real radius: 12
    property color color: Theme.page

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillColor: root.color
        fillRule: ShapePath.OddEvenFill

        PathSvg {
            readonly property real w: root.width
            readonly property real h: root.height
            readonly property real r: Math.min(root.radius, w / 2, h / 2)

            path: "M0 0H" + w + "V" + h + "H0Z" + "M" + r + " 0H" + (w - r) + "A" + r + " " + r + " 0 0 1 " + w + " " + r
                  + "V" + (h - r) + "A" + r + " " + r + " 0 0 1 " + (w - r) + " " + h + "H" + r + "A" + r + " " + r
                  + " 0 0 1 0 " + (h - r) + "V" + r + "A" + r + " " + r + " 0 0 1 " + r + " 0Z"
        }
    }
}
