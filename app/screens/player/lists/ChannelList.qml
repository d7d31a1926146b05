pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The channel side list: every channel of the player's list, opened with the playing one in
// the fourth row and focused. A press tunes; Right closes the list, Left opens the categories.
SidePanel {
    id: list

    required property PlayerScreenState player
    readonly property real margin: Tv.tvMode ? 24 : 16

    objectName: "channelList"
    onDimTapped: player.zapping.closeList()
    onRightPressed: player.zapping.closeList()
    onLeftPressed: player.zapping.openCats()

    SideChannelListModel {
        id: channels

        player: list.player
    }

    Column {
        id: header

        x: list.margin
        y: list.margin
        width: list.panelWidth - 2 * list.margin
        spacing: 8

        Item {
            width: parent.width
            height: close.height

            Text {
                id: heading

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("channels")
                color: "white"
                font: Brand.head(26)
            }

            Text {
                objectName: "channelCount"
                anchors.right: close.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: channels.count
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 13
            }

            IconButton {
                id: close

                objectName: "channelListClose"
                anchors.right: parent.right
                iconName: "close"
                onClicked: list.player.zapping.closeList()
            }
        }

        ControlButton {
            objectName: "channelListCategories"
            iconName: "category"
            label: list.player.zapping.listTitle !== "" ? list.player.zapping.listTitle : qsTr("categories")
            onClicked: list.player.zapping.openCats()
        }

        Text {
            visible: Tv.tvMode
            text: qsTr("list_keys")
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 12
        }
    }

    TvListView {
        id: rows

        objectName: "channelRows"
        x: list.margin
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: list.panelWidth - 2 * list.margin
        clip: true
        focus: true
        spacing: 4
        model: channels
        currentIndex: channels.focusRow
        boundsBehavior: Flickable.StopAtBounds

        Component.onCompleted: positionViewAtIndex(channels.firstShownRow, ListView.Beginning)

        delegate: AbstractButton {
            id: row

            required property int index
            required property int number
            required property string name
            required property string logo
            required property bool playing
            readonly property color ink: activeFocus ? Theme.ink : playing ? Theme.gold : "white"

            objectName: "channel" + index
            width: ListView.view.width
            height: 60
            focusPolicy: Qt.StrongFocus
            onClicked: channels.pick(index)

            background: Rectangle {
                radius: 12
                color: row.activeFocus ? Theme.gold : row.playing ? "#26FFC21A" : "transparent"
            }

            contentItem: Row {
                spacing: 10

                Text {
                    width: 34
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: row.number
                    color: row.ink
                    font.family: Theme.font
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }

                Rectangle {
                    width: 64
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    radius: 6
                    color: "#14FFFFFF"

                    Icon {
                        anchors.centerIn: parent
                        visible: row.logo === ""
                        name: "live"
                        size: 22
                        color: Theme.grey
                    }

                    NetImage {
                        anchors.fill: parent
                        anchors.margins: 4
                        visible: row.logo !== ""
                        url: row.logo
                        fit: Image.PreserveAspectFit
                        fallback: null
                    }
                }

                PlainText {
                    width: row.availableWidth - 34 - 64 - 20 - (row.playing ? 32 : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.name
                    color: row.ink
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }

                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.playing
                    name: "equalizer"
                    size: 22
                    color: row.ink
                }
            }
        }
    }
}
