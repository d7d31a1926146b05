import QtQuick
import ZeltoTV

// A focusable tile with the gold ring: it grows while focused (the focus kit brings it into
// view), and OK, Space or a click call tap. With autofocus it is its page's first focus.
Item {
    id: root

    default property alias content: body.data
    property real radius: 0
    property real focusScale: 1
    property bool autofocus: false

    signal tap

    function activate() {
        root.tap();
    }

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height
    activeFocusOnTab: true
    TvFirstFocus.first: autofocus

    Item {
        id: body

        anchors.fill: parent
        scale: root.activeFocus ? root.focusScale : 1

        Behavior on scale {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutCubic
            }
        }

        SoftGlow {
            z: -1
            anchors.fill: parent
            cornerRadius: root.radius
            color: Theme.glow
            opacity: root.activeFocus ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.tap()
        }

        Rectangle {
            z: 1
            anchors.fill: parent
            radius: root.radius
            color: "transparent"
            border.width: 3
            border.color: root.activeFocus ? Theme.gold : "transparent"

            Behavior on border.color {
                ColorAnimation {
                    duration: 150
                }
            }
        }
    }
}
