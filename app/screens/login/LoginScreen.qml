import QtQuick
import QtQuick.Shapes
import ZeltoTV

// The first screen without a session: sign-in with user name or e-mail and password (then a
// one-time code when the account asks for one), registration, the lines saved on this device,
// the service's privacy and terms pages and the interface language.
Rectangle {
    id: screen

    objectName: "loginScreen"
    color: Theme.page

    LoginController {
        id: form

        objectName: "loginController"
        appState: AppScope.state
    }

    // A faint gold glow from the top right corner.
    Shape {
        anchors.fill: parent

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            startX: 0
            startY: 0

            fillGradient: RadialGradient {
                centerX: screen.width
                centerY: 0
                centerRadius: 0.8 * Math.max(screen.width, screen.height)
                focalX: screen.width
                focalY: 0

                GradientStop {
                    position: 0
                    color: "#2EFFC21A"
                }
                GradientStop {
                    position: 1
                    color: "#00FFC21A"
                }
            }

            PathLine {
                x: screen.width
                y: 0
            }
            PathLine {
                x: screen.width
                y: screen.height
            }
            PathLine {
                x: 0
                y: screen.height
            }
            PathLine {
                x: 0
                y: 0
            }
        }
    }

    Flickable {
        id: scroller

        objectName: "loginScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * 32)
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column

            x: (scroller.width - width) / 2
            y: Math.max(32, (scroller.height - implicitHeight) / 2)
            width: Math.min(420, scroller.width - 48)
            spacing: 14

            BrandMark {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 52
                wordmark: true
                tagline: true
            }

            Item {
                width: 1
                height: 6
            }

            Text {
                objectName: "loginTitle"
                width: parent.width
                text: form.codeStep ? qsTr("otp_title") : qsTr("login_title")
                color: "white"
                font.family: Theme.font
                font.pixelSize: 26
                font.weight: Font.Black
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Text {
                objectName: "loginSubtitle"
                width: parent.width
                text: form.codeStep ? qsTr("otp_hint") : qsTr("login_sub")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            TvField {
                id: loginWrap

                width: parent.width
                visible: !form.codeStep

                InputField {
                    id: loginField

                    objectName: "loginField"
                    width: loginWrap.width
                    label: qsTr("login_field")
                    iconName: "person"
                    readOnly: loginWrap.readOnly
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: form.login
                    onTextChanged: form.login = text
                    onAccepted: passwordField.forceActiveFocus()
                    TvFirstFocus.first: Tv.tvMode
                }
            }

            TvField {
                id: passwordWrap

                width: parent.width
                visible: !form.codeStep

                InputField {
                    id: passwordField

                    objectName: "passwordField"
                    width: passwordWrap.width
                    rightPadding: 16 + 40
                    label: qsTr("password")
                    iconName: "lock"
                    readOnly: passwordWrap.readOnly
                    echoMode: form.passwordHidden ? TextInput.Password : TextInput.Normal
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    text: form.password
                    onTextChanged: form.password = text
                    onAccepted: form.signIn()

                    IconButton {
                        objectName: "passwordEye"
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

            TvField {
                id: codeWrap

                width: parent.width
                visible: form.codeStep

                InputField {
                    id: codeField

                    objectName: "codeField"
                    width: codeWrap.width
                    label: qsTr("otp_hint")
                    iconName: "shield"
                    readOnly: codeWrap.readOnly
                    maximumLength: 6
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: form.code
                    onTextChanged: form.code = text
                    onAccepted: form.signIn()
                    // The code step the viewer's sign-in led to starts at its field, also away
                    // from the button the viewer is on.
                    onVisibleChanged: {
                        if (visible)
                            forceActiveFocus();
                    }
                }
            }

            ErrorBox {
                objectName: "loginError"
                width: parent.width
                message: form.error
            }

            FilledButton {
                objectName: "signInButton"
                width: parent.width
                text: form.codeStep ? qsTr("verify") : qsTr("sign_in")
                busy: form.busy
                onClicked: form.signIn()
            }

            OutlinedButton {
                objectName: "registerButton"
                width: parent.width
                visible: !form.codeStep
                enabled: !form.busy
                iconName: "person_add"
                text: qsTr("no_account_btn")
                onClicked: Navigator.push(registerPage)
            }

            OutlinedButton {
                objectName: "otherIptvButton"
                width: parent.width
                visible: !form.codeStep
                enabled: !form.busy
                iconName: "playlist_add"
                text: qsTr("other_iptv_btn")
                onClicked: Navigator.push(guestLinePage)
            }

            TextButton {
                objectName: "savedLinesButton"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: form.hasLocalLines && !form.codeStep
                leadingIcon: "history"
                text: qsTr("saved_lines_btn")
                onClicked: form.resumeGuest()
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 2

                TextButton {
                    objectName: "privacyLink"
                    text: qsTr("privacy")
                    onClicked: WebPages.open("/gizlilik-politikasi")
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "·"
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 14
                }

                TextButton {
                    objectName: "termsLink"
                    text: qsTr("terms")
                    onClicked: WebPages.open("/kullanim-kosullari")
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                LanguageButton {
                    code: "tr"
                    text: "Türkçe"
                    current: form.lang === code
                    onClicked: form.setLang(code)
                }

                LanguageButton {
                    code: "en"
                    text: "English"
                    current: form.lang === code
                    onClicked: form.setLang(code)
                }

                LanguageButton {
                    code: "de"
                    text: "Deutsch"
                    current: form.lang === code
                    onClicked: form.setLang(code)
                }

                LanguageButton {
                    code: "da"
                    text: "Dansk"
                    current: form.lang === code
                    onClicked: form.setLang(code)
                }
            }
        }
    }

    Component {
        id: registerPage

        RegisterScreen {}
    }

    Component {
        id: guestLinePage

        LineForm {
            guest: true
        }
    }
}
