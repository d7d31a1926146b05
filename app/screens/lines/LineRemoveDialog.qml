import QtQuick
import ZeltoTV

// Whether to remove a line of the viewer's own; closes with true for yes. Cancel has the
// focus first, so that OK alone removes nothing.
Column {
    id: dialog

    // "\"<label>\" is removed from this account and all its devices."
    property string text

    objectName: "lineRemoveDialog"
    width: 420
    spacing: 14

    Text {
        width: parent.width
        text: qsTr("line_remove_q")
        color: "white"
        font: Brand.head(24)
        lineHeight: Brand.headLineHeight
        wrapMode: Text.WordWrap
    }

    PlainText {
        objectName: "lineRemoveText"
        width: parent.width
        text: dialog.text
        color: Theme.grey
        font.pixelSize: 15
        wrapMode: Text.WordWrap
    }

    Row {
        anchors.right: parent.right
        spacing: 12

        TextButton {
            objectName: "lineRemoveCancel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("cancel")
            focus: true
            onClicked: Navigator.pop(false)
        }

        FilledButton {
            objectName: "lineRemoveConfirm"
            danger: true
            text: qsTr("delete")
            onClicked: Navigator.pop(true)
        }
    }
}
