import QtQuick
import ZeltoTV

// The heading of a row; with hasMore a button after it fires more.
Item {
    id: root

    property string title
    property bool hasMore: false
    property string moreLabel
    property string moreName: "sectionMore"

    signal more

    implicitWidth: 320
    // By hasMore, not the button's visible: hidden with its screen, a row would shrink and the
    // list around it lose its place.
    implicitHeight: Math.max(heading.implicitHeight, hasMore ? moreButton.implicitHeight : 0) + 30

    PlainText {
        id: heading

        objectName: "sectionHeading"
        x: 16
        y: 22
        width: root.width - 16 - 8 - (root.hasMore ? moreButton.width + 8 : 0)
        text: root.title
        font.pixelSize: 17
        font.weight: Font.ExtraBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    TextButton {
        id: moreButton

        objectName: root.moreName
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: heading.verticalCenter
        visible: root.hasMore
        text: root.moreLabel
        trailingIcon: "chevron_right"
        onClicked: root.more()
    }
}
