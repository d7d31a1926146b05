import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The intro clip's page: black, the clip fitted in the middle, and from 1.2 s on a skip button
// in the lower right corner.
IntroScreen {
    id: page

    objectName: "introScreen"

    Rectangle {
        z: -1
        anchors.fill: parent
        color: "black"
    }

    Button {
        id: skipButton

        objectName: "introSkip"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        visible: page.canSkip
        focusPolicy: Qt.NoFocus
        leftPadding: 18
        rightPadding: 20
        topPadding: 10
        bottomPadding: 10
        text: qsTr("skip")
        font.family: Theme.font
        font.pixelSize: 15
        font.weight: Font.Bold
        onClicked: page.skip()

        contentItem: Row {
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "skip"
                size: 18
                color: "white"
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: skipButton.text
                font: skipButton.font
                color: "white"
            }
        }

        background: Rectangle {
            radius: 12
            color: "#73000000"
            border.width: 1
            border.color: "#40FFFFFF"
        }
    }
}
