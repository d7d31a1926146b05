import QtQuick
import QtQuick.Shapes
import ZeltoTV

// One of the app's icons, drawn from lines and fills on a 24 x 24 grid.
Item {
    id: root

    property string name
    property color color: "white"
    property real size: 24
    readonly property var glyph: Glyphs.byName[name] || ({})

    implicitWidth: size
    implicitHeight: size

    Shape {
        width: 24
        height: 24
        scale: root.size / 24
        transformOrigin: Item.TopLeft
        antialiasing: true

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillColor: root.glyph.fill ? root.color : "transparent"

            PathSvg {
                path: root.glyph.fill || ""
            }
        }

        ShapePath {
            strokeWidth: 2
            strokeColor: root.glyph.stroke ? root.color : "transparent"
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin

            PathSvg {
                path: root.glyph.stroke || ""
            }
        }
    }
}
