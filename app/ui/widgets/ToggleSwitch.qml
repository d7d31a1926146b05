import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// An on/off switch: a gold track with an ink thumb when on, a faint track with a grey thumb
// when off.
Switch {
    id: control

    font.family: Theme.font

    indicator: Rectangle {
        implicitWidth: 52
        implicitHeight: 32
        x: control.leftPadding
        y: (control.height - height) / 2
        radius: height / 2
        color: control.checked ? Theme.gold : "#33FFFFFF"
        border.width: control.activeFocus ? 3 : 0
        border.color: "#66FFC21A"

        Rectangle {
            x: control.checked ? parent.width - width - 6 : 6
            anchors.verticalCenter: parent.verticalCenter
            width: control.checked ? 22 : 16
            height: width
            radius: width / 2
            color: control.checked ? Theme.ink : Theme.grey

            Behavior on x {
                NumberAnimation {
                    duration: 120
                }
            }
        }
    }

    contentItem: Text {
        leftPadding: control.indicator.width + control.spacing
        text: control.text
        font: control.font
        color: "white"
        verticalAlignment: Text.AlignVCenter
    }
}
