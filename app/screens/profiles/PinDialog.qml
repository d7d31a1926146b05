pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Asks the PIN of a locked profile on a keypad the arrows move through; closes with the four
// digits, or with nothing when cancelled. Typed digits and Backspace work as the keys do.
Column {
    id: dialog

    property string name
    property string avatar

    objectName: "pinDialog"
    spacing: 14

    Keys.onPressed: event => {
        if (event.key >= Qt.Key_0 && event.key <= Qt.Key_9) {
            pad.key(String(event.key - Qt.Key_0));
            event.accepted = true;
        } else if (event.key === Qt.Key_Backspace) {
            pad.key("<");
            event.accepted = true;
        }
    }

    PinPad {
        id: pad

        objectName: "pinPad"
        onEntered: pin => Navigator.pop(pin)
    }

    ProfileAvatar {
        anchors.horizontalCenter: parent.horizontalCenter
        size: 64
        url: dialog.avatar
        backdrop: Theme.surface
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("profile_pin")
        color: "white"
        font: Brand.head(24)
    }

    PlainText {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, keypad.width)
        text: dialog.name
        color: Theme.grey
        font.pixelSize: 15
        elide: Text.ElideRight
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 14

        Repeater {
            model: 4

            Rectangle {
                id: dot

                required property int index
                readonly property bool filled: dot.index < pad.length

                objectName: "pinDot" + dot.index
                width: 16
                height: 16
                radius: 8
                color: filled ? Theme.gold : "transparent"
                border.width: 2
                border.color: filled ? Theme.gold : Theme.grey

                Behavior on color {
                    ColorAnimation {
                        duration: 120
                    }
                }
                Behavior on border.color {
                    ColorAnimation {
                        duration: 120
                    }
                }
            }
        }
    }

    Grid {
        id: keypad

        anchors.horizontalCenter: parent.horizontalCenter
        columns: 3
        spacing: 10

        PinKey {
            value: "1"
            focus: true
            onClicked: pad.key(value)
        }
        PinKey {
            value: "2"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "3"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "4"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "5"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "6"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "7"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "8"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "9"
            onClicked: pad.key(value)
        }
        Item {
            width: 68
            height: 58
        }
        PinKey {
            value: "0"
            onClicked: pad.key(value)
        }
        PinKey {
            value: "<"
            onClicked: pad.key(value)
        }
    }

    TextButton {
        objectName: "pinCancel"
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("cancel")
        onClicked: Navigator.pop()
    }
}
