pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A choice among a few texts, shown as a field of the theme with its label above the chosen
// text. Pressing it opens a dialog with the choices, the current one focused; choosing one sets
// currentIndex, sends chosen and closes the dialog. A dialog rather than a pop-up list, so that
// it stays inside the television canvas and its keys.
Button {
    id: control

    property string label
    property var choices: []
    property int currentIndex: 0

    signal chosen(int index)

    function choose(index) {
        currentIndex = index;
        chosen(index);
    }

    implicitHeight: 56
    leftPadding: 16
    rightPadding: 16 + 24
    font.family: Theme.font
    font.pixelSize: 16
    onClicked: Navigator.showDialog(choiceList)

    contentItem: Item {
        Text {
            y: -8
            text: control.label
            color: control.activeFocus ? Theme.gold : Theme.grey
            font.family: Theme.font
            font.pixelSize: 12
        }

        // Choices can be a line's label that a viewer typed or the service sent.
        PlainText {
            objectName: "dropDownText"
            y: 8
            width: parent.width
            height: parent.height - 8
            text: control.choices[control.currentIndex] || ""
            font: control.font
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    background: Rectangle {
        radius: 12
        color: Theme.field
        border.width: control.activeFocus ? 1.5 : 1
        border.color: control.activeFocus ? Theme.gold : Theme.line

        Icon {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_down"
            size: 20
            color: Theme.grey
        }
    }

    Component {
        id: choiceList

        Flickable {
            id: list

            objectName: "dropDownChoices"
            width: 240
            height: Math.min(contentHeight, 420)
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: rows

                width: list.width

                Repeater {
                    model: control.choices

                    Button {
                        id: choice

                        required property int index
                        required property string modelData

                        objectName: "dropDownChoice" + choice.index
                        width: rows.width
                        height: 44
                        leftPadding: 14
                        text: choice.modelData
                        font.family: Theme.font
                        font.pixelSize: 15
                        font.weight: choice.index === control.currentIndex ? Font.ExtraBold : Font.Normal
                        onClicked: {
                            control.choose(choice.index);
                            Navigator.pop();
                        }
                        TvFirstFocus.first: choice.index === control.currentIndex

                        contentItem: PlainText {
                            text: choice.text
                            font: choice.font
                            color: choice.activeFocus ? Theme.ink : choice.index === control.currentIndex ? Theme.gold : "white"
                            verticalAlignment: Text.AlignVCenter
                        }

                        background: Rectangle {
                            radius: 10
                            color: choice.activeFocus ? Theme.gold : choice.hovered ? Theme.hover : "transparent"
                        }
                    }
                }
            }
        }
    }
}
