import QtQuick
import ZeltoTV

// A new service account: user name, e-mail, password twice, country and phone, the terms;
// checked here in a fixed order, then sent as one registration. Success goes back to the
// first page, where the root router goes on as after a sign-in.
Rectangle {
    id: screen

    objectName: "registerScreen"
    color: Theme.page

    RegisterController {
        id: form

        objectName: "registerController"
        appState: AppScope.state
    }

    Item {
        id: bar

        width: parent.width
        height: 64

        IconButton {
            objectName: "registerBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            onClicked: Navigator.pop()
        }

        Text {
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 16
            text: qsTr("create_account")
            color: "white"
            font: Brand.head(22)
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller

        objectName: "registerScroller"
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
            width: Math.min(440, scroller.width - 48)
            spacing: 14

            Text {
                width: parent.width
                text: qsTr("reg_lead")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 15
                wrapMode: Text.WordWrap
            }

            TvField {
                id: usernameWrap

                width: parent.width

                InputField {
                    id: usernameField

                    objectName: "usernameField"
                    width: usernameWrap.width
                    label: qsTr("username")
                    iconName: "person"
                    readOnly: usernameWrap.readOnly
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: form.username
                    onTextChanged: form.username = text
                    onAccepted: emailField.forceActiveFocus()
                    TvFirstFocus.first: true
                }
            }

            TvField {
                id: emailWrap

                width: parent.width

                InputField {
                    id: emailField

                    objectName: "emailField"
                    width: emailWrap.width
                    label: qsTr("email")
                    iconName: "mail"
                    readOnly: emailWrap.readOnly
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    text: form.email
                    onTextChanged: form.email = text
                    onAccepted: passwordField.forceActiveFocus()
                }
            }

            Column {
                width: parent.width
                spacing: 6

                TvField {
                    id: passwordWrap

                    width: parent.width

                    InputField {
                        id: passwordField

                        objectName: "regPasswordField"
                        width: passwordWrap.width
                        rightPadding: 16 + 40
                        label: qsTr("password")
                        iconName: "lock"
                        readOnly: passwordWrap.readOnly
                        echoMode: form.passwordHidden ? TextInput.Password : TextInput.Normal
                        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                        text: form.password
                        onTextChanged: form.password = text
                        onAccepted: repeatField.forceActiveFocus()

                        IconButton {
                            objectName: "regPasswordEye"
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            width: 40
                            height: 40
                            padding: 8
                            focusPolicy: Qt.TabFocus
                            iconName: form.passwordHidden ? "eye" : "eye_off"
                            onClicked: form.passwordHidden = !form.passwordHidden
                        }
                    }
                }

                Text {
                    x: 16
                    text: qsTr("reg_pass_rule")
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 12
                }
            }

            TvField {
                id: repeatWrap

                width: parent.width

                InputField {
                    id: repeatField

                    objectName: "repeatField"
                    width: repeatWrap.width
                    label: qsTr("password2")
                    iconName: "lock"
                    readOnly: repeatWrap.readOnly
                    echoMode: form.passwordHidden ? TextInput.Password : TextInput.Normal
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: form.repeat
                    onTextChanged: form.repeat = text
                    onAccepted: phoneField.forceActiveFocus()
                }
            }

            Row {
                width: parent.width
                spacing: 10

                DropDown {
                    objectName: "countryBox"
                    width: 150
                    label: qsTr("country")
                    choices: form.countryChoices
                    currentIndex: form.countryIndex
                    onChosen: index => form.countryIndex = index
                }

                TvField {
                    id: phoneWrap

                    width: parent.width - 150 - parent.spacing

                    InputField {
                        id: phoneField

                        objectName: "phoneField"
                        width: phoneWrap.width
                        label: qsTr("phone")
                        prefix: form.dialCode + " "
                        hint: form.country === "TR" ? "5XX XXX XX XX" : ""
                        readOnly: phoneWrap.readOnly
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: form.phone
                        onTextChanged: form.phone = text
                        onAccepted: form.signUp()
                    }
                }
            }

            TermsCheck {
                width: parent.width
                checked: form.termsAccepted
                onCheckedChanged: form.termsAccepted = checked
            }

            ErrorBox {
                objectName: "registerError"
                width: parent.width
                message: form.error
            }

            FilledButton {
                objectName: "createAccountButton"
                width: parent.width
                text: qsTr("create_account")
                busy: form.busy
                onClicked: form.signUp()
            }

            TextButton {
                objectName: "haveAccountButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("have_account")
                onClicked: Navigator.pop()
            }
        }
    }
}
