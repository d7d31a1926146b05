pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Every option of the player, as groups of choices that write their setting at once. Takes
// no inputs: the player's settings dialog and the settings screen place it as it is.
Column {
    id: body

    objectName: "playerSettingsBody"
    spacing: 18

    PlayerSettingsState {
        id: groups
    }

    Repeater {
        model: groups

        Column {
            id: group

            required property int index
            required property string key
            required property string title
            required property string hint
            required property ChoiceListModel choices

            width: body.width
            spacing: 6

            Text {
                width: parent.width
                text: group.title
                color: "white"
                font.family: Theme.font
                font.pixelSize: 15
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                visible: group.hint !== ""
                text: group.hint
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: group.choices

                    ChoiceButton {
                        required property int index
                        required property string label
                        required property bool chosen

                        objectName: "setting_" + group.key + "_" + index
                        compact: true
                        text: label
                        selected: chosen
                        onClicked: groups.choose(group.index, index)
                    }
                }
            }
        }
    }
}
