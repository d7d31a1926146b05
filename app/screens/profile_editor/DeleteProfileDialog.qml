import QtQuick
import ZeltoTV

// Asks whether a profile and its viewing history go for good; closes with true for yes and
// with nothing otherwise.
Column {
    id: dialog

    property string name

    objectName: "deleteProfileDialog"
    width: 420
    spacing: 14

    Text {
        width: parent.width
        text: qsTr("delete_profile")
        color: "white"
        font: Brand.head(22)
        wrapMode: Text.WordWrap
    }

    PlainText {
        objectName: "deleteProfileWarning"
        width: parent.width
        text: qsTr("delete_profile_warn").replace("{n}", dialog.name)
        color: Theme.grey
        wrapMode: Text.WordWrap
    }

    Row {
        anchors.right: parent.right
        spacing: 10

        TextButton {
            id: cancel

            objectName: "deleteProfileCancel"
            text: qsTr("cancel")
            onClicked: Navigator.pop()
            TvFirstFocus.first: true
        }

        FilledButton {
            objectName: "deleteProfileConfirm"
            danger: true
            text: qsTr("delete")
            onClicked: Navigator.pop(true)
        }
    }
}
