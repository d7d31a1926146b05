pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Every channel, one a line, to put on a tile. The tile's channel is marked and has the
// focus; the list moves it up and down, and choosing a line closes the dialog with its index.
Item {
    id: picker

    required property MultiViewChannelModel channels
    required property int current
    required property real screenHeight
    readonly property real rowHeight: 44

    objectName: "multiviewPicker"
    // The dialog's frame adds 24 around its content: at most 520 wide and 80 % of the screen.
    width: 472
    height: Math.min(list.count * rowHeight, screenHeight * 0.8 - 48)

    TvListView {
        id: list

        objectName: "multiviewPickList"
        anchors.fill: parent
        model: picker.channels
        currentIndex: picker.current
        focus: true
        clip: true
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        Component.onCompleted: positionViewAtIndex(currentIndex, ListView.Center)

        delegate: Rectangle {
            id: row

            required property int index
            required property string channelName
            readonly property bool focused: activeFocus
            readonly property bool chosen: index === picker.current

            function activate() {
                Navigator.pop(index);
            }

            objectName: "multiviewPickRow" + index
            activeFocusOnTab: true
            width: ListView.view.width
            height: picker.rowHeight
            radius: 10
            color: focused ? Theme.gold : "transparent"

            PlainText {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                verticalAlignment: Text.AlignVCenter
                text: row.channelName
                color: row.focused ? Theme.ink : row.chosen ? Theme.gold : "white"
                font.pixelSize: 15
                font.weight: row.chosen ? Font.Bold : Font.Normal
                elide: Text.ElideRight
            }

            MouseArea {
                anchors.fill: parent
                onClicked: Navigator.pop(row.index)
            }
        }
    }
}
