import QtQuick
import ZeltoTV

// The bar across the top of a page: the back button, which closes the page, and the page's
// title in the brand's heading face. What a page adds to its bar (a button at the end, a field
// in place of the title) it lays out itself; titleEnd is the room the title leaves for it.
Rectangle {
    id: bar

    // The start of the object names of its parts: name + "Back" and name + "Title".
    required property string name
    property string title
    property real titleEnd: 16
    readonly property Item backButton: back

    height: 64
    color: "transparent"

    IconButton {
        id: back

        objectName: bar.name + "Back"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        iconName: "arrow_back"
        onClicked: Navigator.pop()
    }

    PlainText {
        objectName: bar.name + "Title"
        x: 64
        anchors.verticalCenter: parent.verticalCenter
        width: bar.width - x - bar.titleEnd
        visible: bar.title !== ""
        text: bar.title
        font: Brand.head(24)
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
