import QtQuick
import QtQuick.Shapes
import ZeltoTV

// A small turning gold arc: something is under way.
Shape {
    id: ring

    property real stroke: 2
    property color color: Theme.gold

    implicitWidth: 16
    implicitHeight: 16

    ShapePath {
        strokeColor: ring.color
        strokeWidth: ring.stroke
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap

        PathAngleArc {
            centerX: ring.width / 2
            centerY: ring.height / 2
            radiusX: (ring.width - ring.stroke) / 2
            radiusY: (ring.height - ring.stroke) / 2
            startAngle: 0
            sweepAngle: 270
        }
    }

    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
        running: ring.visible
    }
}
