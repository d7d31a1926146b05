import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// One language of the sign-in screen, named in its own language: gold on a faint gold fill
// while it is the current one, grey otherwise, ink on gold while focused.
Button {
    id: control

    property string code
    property bool current: false

    objectName: "lang_" + code

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    font.family: Theme.font
    font.pixelSize: 14
    font.weight: Font.Bold

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.activeFocus ? Theme.ink : control.current ? Theme.gold : Theme.grey
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 10
        color: control.activeFocus ? Theme.gold : control.current ? "#1FFFC21A" : "transparent"
    }
}
