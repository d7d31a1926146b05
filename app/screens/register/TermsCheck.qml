import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The terms check box of the registration form, its title beside the box and below the title
// the links to the terms of use and the privacy policy.
Row {
    id: root

    property alias checked: box.checked

    spacing: 12

    CheckBox {
        id: box

        objectName: "termsBox"
        padding: 0

        indicator: Rectangle {
            implicitWidth: 26
            implicitHeight: 26
            radius: 7
            color: box.checked ? Theme.gold : "transparent"
            border.width: box.activeFocus ? 3 : 2
            border.color: box.checked || box.activeFocus ? Theme.gold : Theme.grey

            Icon {
                anchors.centerIn: parent
                visible: box.checked
                name: "check"
                size: 18
                color: Theme.ink
            }
        }
    }

    Column {
        width: root.width - box.width - root.spacing
        spacing: 2

        Text {
            width: parent.width
            text: qsTr("reg_terms")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 14
            wrapMode: Text.WordWrap

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: box.toggle()
            }
        }

        Row {
            x: -12

            TextButton {
                objectName: "regTermsLink"
                text: qsTr("terms")
                onClicked: WebPages.open("/kullanim-kosullari")
            }

            TextButton {
                objectName: "regPrivacyLink"
                text: qsTr("privacy")
                onClicked: WebPages.open("/gizlilik-politikasi")
            }
        }
    }
}
