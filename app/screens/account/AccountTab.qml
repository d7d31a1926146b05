pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The shell's account tab: who is signed in, the entered profile, the service's
// subscriptions, the viewer's own lines, the ways to the settings, the language, the web
// pages, sign-out, deleting the account, the update row and the version.
Flickable {
    id: tab

    objectName: "accountTab"
    contentWidth: width
    contentHeight: column.implicitHeight + 16 + 30
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    AccountTabState {
        id: account

        objectName: "accountTabState"
        appState: AppScope.state
        editor: editorPage
        deleteDialog: deleteDialog
    }

    Column {
        id: column

        x: (tab.width - width) / 2
        y: 16
        width: Math.min(900, tab.width - 32)

        Row {
            width: parent.width
            spacing: 14

            Rectangle {
                width: 56
                height: 56
                radius: 28
                color: Theme.gold

                PlainText {
                    objectName: "userInitial"
                    anchors.centerIn: parent
                    text: account.userInitial
                    color: Theme.ink
                    font.pixelSize: 22
                    font.weight: Font.Black
                }
            }

            Column {
                width: parent.width - 56 - parent.spacing
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                PlainText {
                    objectName: "userName"
                    width: parent.width
                    text: account.userName
                    font.pixelSize: 20
                    font.weight: Font.Black
                    elide: Text.ElideRight
                }

                PlainText {
                    objectName: "userEmail"
                    width: parent.width
                    visible: text !== ""
                    text: account.email
                    color: Theme.grey
                    font.pixelSize: 14
                    elide: Text.ElideRight
                }
            }
        }

        Column {
            objectName: "profileSection"
            width: parent.width
            visible: account.showProfile
            topPadding: 22
            spacing: 8

            AccountHeading {
                text: qsTr("profiles")
            }

            Rectangle {
                objectName: "profileCard"
                width: parent.width
                height: profileRows.implicitHeight
                radius: 14
                color: Theme.field
                border.width: 1
                border.color: Qt.rgba(account.profileColor.r, account.profileColor.g, account.profileColor.b, 0.6)

                Column {
                    id: profileRows

                    width: parent.width

                    Item {
                        width: parent.width
                        height: 42 + 2 * 14

                        ProfileAvatar {
                            id: profileAvatar

                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            size: 42
                            url: account.profileAvatar
                            backdrop: Theme.field
                        }

                        Column {
                            x: profileAvatar.x + profileAvatar.width + 12
                            width: editButton.x - x - 8
                            anchors.verticalCenter: parent.verticalCenter

                            PlainText {
                                objectName: "profileName"
                                width: parent.width
                                text: account.profileName
                                font.pixelSize: 16
                                font.weight: Font.ExtraBold
                                elide: Text.ElideRight
                            }

                            Text {
                                objectName: "profileNote"
                                width: parent.width
                                visible: text !== ""
                                text: account.profileNote
                                color: Theme.grey
                                font.family: Theme.font
                                font.pixelSize: 13
                            }
                        }

                        TextButton {
                            id: editButton

                            objectName: "editProfileButton"
                            anchors.right: parent.right
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("edit_profile")
                            onClicked: account.editProfile()
                        }
                    }

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.line
                    }

                    AccountRow {
                        objectName: "switchProfileRow"
                        width: parent.width
                        iconName: "swap"
                        text: qsTr("switch_profile")
                        onClicked: account.switchProfile()
                    }
                }
            }
        }

        Column {
            id: subscriptionSection

            objectName: "subscriptionSection"
            width: parent.width
            visible: !account.guest
            topPadding: 22
            spacing: 8

            AccountHeading {
                text: qsTr("subs")
            }

            Repeater {
                model: account.subscriptions

                LineCard {
                    id: card

                    required property int index
                    required property string title
                    required property string subtitle
                    required property bool active

                    objectName: "subscriptionCard" + index
                    width: parent.width
                    height: Math.max(64, cardTexts.implicitHeight + 24)
                    keysTo: inUse

                    Column {
                        id: cardTexts

                        x: 16
                        width: parent.width - x - 16 - cardEnd.width
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2

                        PlainText {
                            objectName: "subscriptionTitle"
                            width: parent.width
                            text: card.title
                            font.pixelSize: 16
                            font.weight: Font.ExtraBold
                            elide: Text.ElideRight
                        }

                        Text {
                            objectName: "subscriptionSubtitle"
                            width: parent.width
                            text: card.subtitle
                            color: card.active ? Theme.successText : Theme.grey
                            font.family: Theme.font
                            font.pixelSize: 13
                            wrapMode: Text.WordWrap
                        }
                    }

                    Item {
                        id: cardEnd

                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: card.current ? inUse.width : useThis.visible ? useThis.width : 0
                        height: Math.max(inUse.height, useThis.height)

                        Chip {
                            id: inUse

                            objectName: "inUseChip"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: card.current
                            checkable: false
                            checked: true
                            // The keys reach it, so that they can stay with the line in use.
                            focusPolicy: Qt.TabFocus
                            text: qsTr("in_use")
                        }

                        TextButton {
                            id: useThis

                            objectName: "useThisButton"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !card.current && card.active
                            text: qsTr("use_this")
                            onClicked: account.useSubscription(card.index)
                        }
                    }
                }
            }
        }

        Item {
            width: 1
            height: 22
        }

        LinesSection {
            width: parent.width
        }

        Item {
            width: 1
            height: 18
        }

        AccountRow {
            objectName: "settingsRow"
            width: parent.width
            iconName: "tune"
            iconColor: Theme.gold
            text: qsTr("settings")
            subtitle: qsTr("player_settings") + " · " + qsTr("previews")
            trailingIcon: "chevron_right"
            onClicked: Navigator.push(settingsPage)
        }

        Item {
            width: parent.width
            height: 64

            Icon {
                id: languageIcon

                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: "language"
                color: Theme.grey
            }

            Text {
                x: languageIcon.x + languageIcon.width + 16
                width: languageChoice.x - x - 12
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("language")
                color: "white"
                font.family: Theme.font
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }

            DropDown {
                id: languageChoice

                objectName: "languageChoice"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 200
                choices: account.languageNames
                currentIndex: account.languageIndex
                onChosen: index => account.chooseLanguage(index)
            }
        }

        AccountRow {
            objectName: "privacyRow"
            width: parent.width
            iconName: "shield"
            text: qsTr("privacy")
            trailingIcon: "open_outside"
            trailingSize: 18
            onClicked: WebPages.open("/gizlilik-politikasi")
        }

        AccountRow {
            objectName: "termsRow"
            width: parent.width
            iconName: "document"
            text: qsTr("terms")
            trailingIcon: "open_outside"
            trailingSize: 18
            onClicked: WebPages.open("/kullanim-kosullari")
        }

        AccountRow {
            objectName: "supportRow"
            width: parent.width
            iconName: "support"
            text: qsTr("support")
            trailingIcon: "open_outside"
            trailingSize: 18
            onClicked: WebPages.open("/iletisim")
        }

        Item {
            width: parent.width
            height: 30

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 1
                color: Theme.line
            }
        }

        AccountRow {
            objectName: "logoutRow"
            width: parent.width
            iconName: "logout"
            iconColor: "white"
            text: qsTr("logout")
            onClicked: account.logout()
        }

        AccountRow {
            objectName: "deleteAccountRow"
            width: parent.width
            visible: !account.guest
            iconName: "delete_forever"
            iconColor: Theme.dangerText
            textColor: Theme.dangerText
            text: qsTr("delete_account")
            onClicked: account.deleteAccount()
        }

        Item {
            width: 1
            height: 10
        }

        Item {
            objectName: "updateRow"
            width: parent.width
            height: 64

            Icon {
                id: updateIcon

                objectName: "updateRowIcon"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                name: account.updateAvailable ? "system_update" : "verified"
                color: account.updateAvailable ? Theme.gold : Theme.successText
            }

            Column {
                x: updateIcon.x + updateIcon.width + 16
                width: updateEnd.x - x - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2

                // It names the release's version, which comes from the service.
                PlainText {
                    objectName: "updateRowTitle"
                    width: parent.width
                    text: account.updateTitle
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }

                Text {
                    objectName: "updateRowSubtitle"
                    width: parent.width
                    text: account.updateSubtitle
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 13
                }
            }

            Item {
                id: updateEnd

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: updateButton.width
                height: updateButton.height

                ProgressRing {
                    objectName: "updateRowBusy"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    stroke: 2
                    visible: account.updateBusy
                }

                TextButton {
                    id: updateButton

                    objectName: "updateRowButton"
                    visible: !account.updateBusy
                    text: account.updateAvailable ? qsTr("update_now") : qsTr("check")
                    onClicked: account.updateAvailable ? account.installUpdate() : account.checkForUpdate()
                }
            }
        }

        Item {
            width: 1
            height: 10
        }

        Text {
            objectName: "versionLine"
            width: parent.width
            text: account.versionLine
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
        }
    }

    Component {
        id: editorPage

        ProfileEditor {}
    }

    Component {
        id: settingsPage

        SettingsScreen {}
    }

    Component {
        id: deleteDialog

        DeleteAccountDialog {}
    }
}
