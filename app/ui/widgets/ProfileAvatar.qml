import QtQuick
import ZeltoTV

// A profile's picture in a rounded square with a soft shadow: the picture from its address (a
// vector picture when the address names an .svg file) over a grey person while it loads or
// when there is none, with an optional border in the profile's colour.
Item {
    id: root

    property string url
    property real size: 64
    // Transparent: no border.
    property color borderColor: "transparent"
    // The colour behind the avatar, which rounds the picture's corners.
    property color backdrop: Theme.page
    readonly property bool bordered: borderColor.a > 0
    readonly property real radius: 0.16 * size

    implicitWidth: size
    implicitHeight: size

    SoftGlow {
        z: -1
        y: 10
        width: parent.width
        height: parent.height
        cornerRadius: root.radius
        blur: 24
        spread: 0
        color: "#73000000"
    }

    NetImage {
        id: picture

        objectName: "avatarPicture"
        anchors.fill: parent
        anchors.margins: root.bordered ? 3 : 0
        url: root.url
        vector: NetImagePolicy.isVector(root.url)
        fit: vector ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        fallback: person
    }

    RoundedCorners {
        anchors.fill: picture
        radius: root.bordered ? root.radius - 3 : root.radius
        color: root.backdrop
    }

    Rectangle {
        anchors.fill: parent
        visible: root.bordered
        radius: root.radius
        color: "transparent"
        border.width: 3
        border.color: root.borderColor
    }

    Component {
        id: person

        Rectangle {
            color: "#262A32"

            Icon {
                anchors.centerIn: parent
                name: "person"
                size: parent.width / 2
                color: Theme.grey
            }
        }
    }
}
