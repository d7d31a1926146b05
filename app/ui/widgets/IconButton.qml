import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A round button with one icon; focused it fills gold with an ink icon.
Button {
    id: control

    property string iconName
    property real iconSize: 24

    implicitWidth: 48
    implicitHeight: 48
    padding: 12

    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.activeFocus ? Theme.ink : "white"
    }

    background: Rectangle {
        radius: width / 2
        color: control.activeFocus ? Theme.gold : control.hovered ? Theme.hover : "transparent"
    }
}
