import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A round button with one icon; focused it fills gold with an ink icon. Its tooltip, when it
// has one, shows while the pointer is over it or it has the focus.
Button {
    id: control

    property string iconName
    property real iconSize: 24
    property string tooltip
    property bool tooltipAbove: false

    implicitWidth: 48
    implicitHeight: 48
    padding: 12
    hoverEnabled: true

    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.activeFocus ? Theme.ink : "white"
    }

    background: Rectangle {
        radius: width / 2
        color: control.activeFocus ? Theme.gold : control.hovered ? Theme.hover : "transparent"
    }

    Tooltip {
        objectName: control.objectName + "Tooltip"
        text: control.tooltip
        shown: control.hovered || control.activeFocus
        above: control.tooltipAbove
    }
}
