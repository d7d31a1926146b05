import QtQuick
import ZeltoTV

// Asks the password before the account goes for good; closes with the password typed for
// yes and with nothing otherwise. The password is not kept anywhere else.
Column {
    id: dialog

    objectName: "deleteAccountDialog"
    width: 420
    spacing: 14

    Text {
        width: parent.width
        text: qsTr("delete_account")
        color: "white"
        font: Brand.head(22)
        wrapMode: Text.WordWrap
    }

    Text {
        width: parent.width
        text: qsTr("delete_warn")
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: 14
        lineHeight: 1.4
        wrapMode: Text.WordWrap
    }

    TvField {
        id: passwordWrap

        width: parent.width

        InputField {
            id: passwordField

            objectName: "deletePasswordField"
            width: passwordWrap.width
            label: qsTr("password")
            readOnly: passwordWrap.readOnly
            echoMode: TextInput.Password
            passwordCharacter: "•"
            inputMethodHints: Qt.ImhHiddenText | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            TvFirstFocus.first: true
        }
    }

    Row {
        anchors.right: parent.right
        spacing: 10

        TextButton {
            objectName: "deleteAccountCancel"
            text: qsTr("cancel")
            onClicked: Navigator.pop()
        }

        FilledButton {
            objectName: "deleteAccountConfirm"
            danger: true
            text: qsTr("delete")
            onClicked: Navigator.pop(passwordField.text)
        }
    }
}
