import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A text field of the theme: a dark fill with a faint outline that turns gold with the focus,
// an optional icon before the text. The label stands in the empty field and moves small above
// the text once the field has the focus or text; then the prefix goes before the text and the
// hint shows while the field is empty.
TextField {
    id: control

    property string iconName
    property string label
    property string prefix
    property string hint
    readonly property bool labelAbove: label !== "" && (activeFocus || length > 0 || preeditText !== "")
    readonly property real textStart: iconName !== "" ? 16 + 22 + 12 : 16

    implicitHeight: 56
    leftPadding: textStart + (prefixText.visible ? prefixText.implicitWidth : 0)
    rightPadding: 16
    topPadding: labelAbove ? 24 : 16
    bottomPadding: labelAbove ? 8 : 16
    placeholderText: labelAbove ? hint : label
    color: "white"
    placeholderTextColor: Theme.grey
    selectionColor: Theme.focus
    selectedTextColor: "white"
    font.family: Theme.font
    font.pixelSize: 16

    Icon {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: control.iconName !== ""
        name: control.iconName
        size: 22
        color: control.activeFocus ? Theme.gold : Theme.grey
    }

    Text {
        objectName: "fieldLabel"
        x: control.textStart
        y: 8
        visible: control.labelAbove
        text: control.label
        color: control.activeFocus ? Theme.gold : Theme.grey
        font.family: Theme.font
        font.pixelSize: 12
    }

    Text {
        id: prefixText

        objectName: "fieldPrefix"
        x: control.textStart
        y: control.topPadding
        height: control.height - control.topPadding - control.bottomPadding
        visible: control.prefix !== "" && control.labelAbove
        text: control.prefix
        color: Theme.grey
        font: control.font
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        radius: 12
        color: Theme.field
        border.width: control.activeFocus ? 1.5 : 1
        border.color: control.activeFocus ? Theme.gold : Theme.line
    }
}
