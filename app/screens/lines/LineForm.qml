pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The page that adds a line of the viewer's own, edits one, or, opened from the sign-in
// screen, starts guest mode with a first line: the kind, the name, the address and what the
// kind needs, checked and, for an Xtream panel, tried before the line is saved.
Rectangle {
    id: page

    // The sign-in screen's variant, which starts guest mode.
    property bool guest: false
    // The line to edit; 0 for a new line.
    property int lineId: 0
    // Per kind: the chip, the address field's label, icon and example.
    readonly property var kindLooks: ({
            "xtream": {
                "chip": "Xtream Codes",
                "icon": "dns",
                "address": "line_server",
                "hint": "http://panel.example.com:8080"
            },
            "m3u": {
                "chip": "M3U",
                "icon": "playlist_play",
                "address": "line_m3u",
                "hint": "http://list.example.com/get.php?username=…&type=m3u_plus"
            },
            "mag": {
                "chip": "MAG",
                "icon": "router",
                "address": "line_portal",
                "hint": "http://portal.example.com:8080/c"
            }
        })
    readonly property var look: kindLooks[form.kind]

    objectName: "lineForm"
    color: Theme.page

    LineFormState {
        id: form

        objectName: "lineFormState"
        appState: AppScope.state
        guest: page.guest
        lineId: page.lineId
        page: page
    }

    Item {
        id: bar

        width: parent.width
        height: 64

        IconButton {
            objectName: "lineFormBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            onClicked: Navigator.pop()
        }

        Text {
            objectName: "lineFormTitle"
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 16
            text: form.editing ? qsTr("line_edit") : page.guest ? qsTr("line_guest_title") : qsTr("line_add")
            color: "white"
            font: Brand.head(24)
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller

        objectName: "lineFormScroller"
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
            width: Math.min(560, scroller.width - 48)
            spacing: 14

            Text {
                objectName: "lineFormLead"
                width: parent.width
                text: page.guest ? qsTr("line_guest_lead") : qsTr("line_lead")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 15
                wrapMode: Text.WordWrap
            }

            Flow {
                width: parent.width
                spacing: 8

                Repeater {
                    model: form.kinds

                    Chip {
                        id: chip

                        required property string modelData

                        objectName: "kindChip_" + modelData
                        checked: form.kind === modelData
                        iconName: page.kindLooks[modelData].icon
                        text: page.kindLooks[modelData].chip
                        onClicked: {
                            form.kind = modelData;
                            checked = Qt.binding(() => form.kind === chip.modelData);
                        }
                        TvFirstFocus.first: Tv.tvMode && modelData === "xtream"
                    }
                }
            }

            TvField {
                id: nameWrap

                width: parent.width

                InputField {
                    objectName: "lineNameField"
                    width: nameWrap.width
                    label: qsTr("line_name")
                    hint: qsTr("line_name_hint")
                    iconName: "tv"
                    readOnly: nameWrap.readOnly
                    text: form.label
                    onTextChanged: form.label = text
                }
            }

            TvField {
                id: serverWrap

                width: parent.width

                InputField {
                    objectName: "lineServerField"
                    width: serverWrap.width
                    label: qsTr(page.look.address)
                    hint: page.look.hint
                    iconName: page.look.icon
                    readOnly: serverWrap.readOnly
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: form.server
                    onTextChanged: form.server = text
                }
            }

            TvField {
                id: userWrap

                width: parent.width
                visible: form.kind === "xtream"

                InputField {
                    objectName: "lineUserField"
                    width: userWrap.width
                    label: qsTr("username")
                    iconName: "person"
                    readOnly: userWrap.readOnly
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: form.username
                    onTextChanged: form.username = text
                }
            }

            TvField {
                id: passwordWrap

                width: parent.width
                visible: form.kind === "xtream"

                InputField {
                    objectName: "linePasswordField"
                    width: passwordWrap.width
                    rightPadding: 16 + 40
                    label: qsTr("password")
                    hint: form.editing ? qsTr("line_pass_keep") : ""
                    iconName: "lock"
                    readOnly: passwordWrap.readOnly
                    echoMode: form.obscure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: form.password
                    onTextChanged: form.password = text
                    onAccepted: form.save()

                    IconButton {
                        objectName: "linePasswordEye"
                        anchors.right: parent.right
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        padding: 8
                        focusPolicy: Qt.TabFocus
                        iconName: form.obscure ? "eye" : "eye_off"
                        onClicked: form.obscure = !form.obscure
                    }
                }
            }

            TvField {
                id: macWrap

                width: parent.width
                visible: form.kind === "mag"

                InputField {
                    objectName: "lineMacField"
                    width: macWrap.width
                    label: qsTr("line_mac")
                    hint: "00:1A:79:XX:XX:XX"
                    iconName: "router"
                    readOnly: macWrap.readOnly
                    inputMethodHints: Qt.ImhNoPredictiveText
                    text: form.mac
                    onTextChanged: form.mac = text
                }
            }

            TvField {
                id: epgWrap

                width: parent.width
                visible: form.kind !== "xtream"

                InputField {
                    objectName: "lineEpgField"
                    width: epgWrap.width
                    label: qsTr("line_epg")
                    hint: qsTr("optional")
                    iconName: "live"
                    readOnly: epgWrap.readOnly
                    inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: form.epg
                    onTextChanged: form.epg = text
                }
            }

            ErrorBox {
                objectName: "lineFormError"
                width: parent.width
                message: form.error
            }

            FilledButton {
                objectName: "lineSaveButton"
                width: parent.width
                iconName: "check"
                busy: form.busy
                text: form.testFailed ? qsTr("line_save_anyway") : page.guest ? qsTr("line_go") : qsTr("line_save")
                onClicked: form.save()
            }

            Text {
                objectName: "lineFormNote"
                width: parent.width
                text: qsTr("line_note")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
        }
    }
}
