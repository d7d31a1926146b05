pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// A new profile, or an existing one to change or delete: name, picture, colour, the children's
// and adult switches, the bound line and the PIN, saved as one change.
TvScope {
    id: page

    property real profileId: 0

    objectName: "profileEditor"
    // Arrows stay on this page, whatever the page below shows.
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    ProfileEditorController {
        id: editor

        objectName: "profileEditorController"
        appState: AppScope.state
        profileId: page.profileId
        page: page
        confirmDelete: confirmDialog
    }

    Item {
        id: bar

        width: parent.width
        height: 64

        IconButton {
            objectName: "editorBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            onClicked: Navigator.pop()
        }

        Text {
            objectName: "editorTitle"
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - saveButton.width - 32
            text: editor.isNew ? qsTr("add_profile") : qsTr("edit_profile")
            color: "white"
            font: Brand.head(22)
            elide: Text.ElideRight
        }

        TextButton {
            id: saveButton

            objectName: "editorSave"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            enabled: !editor.saving
            text: editor.saving ? "" : qsTr("save")
            onClicked: editor.save()

            ProgressRing {
                objectName: "editorSaving"
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: editor.saving
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "editorScroller"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(560, scroller.width - 32)
            spacing: 14

            ProfileAvatar {
                objectName: "editorAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                size: 112
                url: editor.avatarUrl
                borderColor: editor.colorValue
            }

            TvField {
                id: nameWrap

                width: parent.width

                InputField {
                    id: nameField

                    objectName: "nameField"
                    width: nameWrap.width
                    label: qsTr("profile_name")
                    readOnly: nameWrap.readOnly
                    maximumLength: editor.nameLength
                    text: editor.name
                    onTextChanged: editor.name = text
                    TvFirstFocus.first: true
                }
            }

            Text {
                objectName: "nameCounter"
                width: parent.width
                topPadding: -8
                text: nameField.length + "/" + nameField.maximumLength
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 12
                horizontalAlignment: Text.AlignRight
            }

            EditorHeading {
                text: qsTr("profile_picture")
            }

            Grid {
                id: grid

                readonly property real cell: (width - 5 * spacing) / 6

                objectName: "avatarGrid"
                width: parent.width
                columns: 6
                spacing: 8

                Repeater {
                    model: editor.avatars

                    FocusRing {
                        id: cell

                        required property int index
                        required property string url
                        required property bool chosen

                        objectName: "avatarChoice" + index
                        width: grid.cell
                        height: grid.cell
                        radius: 12
                        focusScale: 1.06
                        onTap: editor.chooseAvatar(index)

                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: "transparent"
                            border.width: 2.5
                            border.color: cell.chosen ? editor.colorValue : "transparent"

                            Behavior on border.color {
                                ColorAnimation {
                                    duration: 150
                                }
                            }

                            ProfileAvatar {
                                anchors.centerIn: parent
                                size: Math.min(64, parent.width - 4)
                                url: cell.url
                            }
                        }
                    }
                }
            }

            EditorHeading {
                text: qsTr("color")
            }

            Flow {
                width: parent.width
                spacing: 12

                Repeater {
                    model: editor.colors

                    FocusRing {
                        id: dot

                        required property int index
                        required property color fill
                        required property bool chosen

                        objectName: "colorChoice" + index
                        width: 34
                        height: 34
                        radius: 17
                        focusScale: 1.15
                        onTap: editor.chooseColor(index)

                        Rectangle {
                            anchors.fill: parent
                            radius: 17
                            color: dot.fill
                            border.width: dot.chosen ? 3 : 0
                            border.color: "white"
                        }
                    }
                }
            }

            EditorSwitch {
                width: parent.width
                toggleName: "kidsSwitch"
                title: qsTr("kids_profile")
                hint: qsTr("kids_hint")
                checked: editor.kids
                onToggled: on => editor.kids = on
            }

            EditorSwitch {
                width: parent.width
                visible: !editor.kids
                toggleName: "adultSwitch"
                title: qsTr("show_adult")
                hint: qsTr("adult_hint")
                checked: editor.adult
                onToggled: on => editor.adult = on
            }

            Column {
                width: parent.width
                visible: editor.showLines
                spacing: 10

                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.line
                }

                EditorHeading {
                    width: parent.width
                    text: qsTr("profile_sub")
                    wrapMode: Text.WordWrap
                }

                DropDown {
                    objectName: "lineChoice"
                    width: parent.width
                    choices: editor.lineLabels
                    currentIndex: editor.lineIndex
                    onChosen: index => editor.chooseLine(index)
                }

                Text {
                    width: parent.width
                    text: qsTr("profile_sub_hint")
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }
            }

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.line
            }

            EditorHeading {
                text: qsTr("profile_pin")
            }

            TvField {
                id: newPinWrap

                width: parent.width

                PinInput {
                    objectName: "newPinField"
                    width: newPinWrap.width
                    label: editor.locked ? qsTr("new_pin") : qsTr("set_pin")
                    hint: qsTr("pin_hint")
                    readOnly: newPinWrap.readOnly
                    text: editor.newPin
                    onTextChanged: editor.newPin = text
                }
            }

            TvField {
                id: currentPinWrap

                width: parent.width
                visible: editor.locked

                PinInput {
                    objectName: "currentPinField"
                    width: currentPinWrap.width
                    label: qsTr("current_pin")
                    readOnly: currentPinWrap.readOnly
                    text: editor.currentPin
                    onTextChanged: editor.currentPin = text
                }
            }

            CheckBox {
                id: removeBox

                objectName: "removePinBox"
                visible: editor.locked
                padding: 0
                spacing: 12
                checked: editor.removePin
                text: qsTr("remove_pin")
                onToggled: editor.removePin = checked

                indicator: Rectangle {
                    implicitWidth: 24
                    implicitHeight: 24
                    y: (removeBox.height - height) / 2
                    radius: 6
                    color: removeBox.checked ? Theme.gold : "transparent"
                    border.width: removeBox.activeFocus ? 3 : 2
                    border.color: removeBox.checked || removeBox.activeFocus ? Theme.gold : Theme.grey

                    Icon {
                        anchors.centerIn: parent
                        visible: removeBox.checked
                        name: "check"
                        size: 16
                        color: Theme.ink
                    }
                }

                contentItem: Text {
                    leftPadding: removeBox.indicator.width + removeBox.spacing
                    text: removeBox.text
                    color: "white"
                    font.family: Theme.font
                    font.pixelSize: 15
                    verticalAlignment: Text.AlignVCenter
                }
            }

            OutlinedButton {
                objectName: "deleteProfileButton"
                width: parent.width
                visible: editor.canDelete
                iconName: "delete"
                tint: Theme.dangerText
                text: qsTr("delete_profile")
                onClicked: editor.remove()
            }
        }
    }

    Component {
        id: confirmDialog

        DeleteProfileDialog {}
    }
}
