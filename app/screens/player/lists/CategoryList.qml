pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The category side list: all channels and every visible live category; a choice replaces
// the player's channel list. Right goes back to the channels, Left leaves the player.
SidePanel {
    id: list

    required property PlayerScreenState player
    readonly property real margin: Tv.tvMode ? 24 : 16

    objectName: "categoryList"
    onDimTapped: player.zapping.openList()
    onRightPressed: player.zapping.openList()
    onLeftPressed: player.leave()

    CategoryListModel {
        id: categories

        objectName: "categoryModel"
        player: list.player
        // The marked category takes the focus once the list has come; after a choice that
        // found no channels the focus goes back to the rows.
        onLoadingChanged: rows.currentIndex = focusRow
        onBusyChanged: {
            if (!busy)
                rows.forceActiveFocus();
        }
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

            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("categories")
                    color: "white"
                    font: Brand.head(26)
                }

                ProgressRing {
                    objectName: "categoryBusy"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: categories.busy
                }
            }

            IconButton {
                id: close

                objectName: "categoryListClose"
                anchors.right: parent.right
                iconName: "close"
                onClicked: list.player.zapping.openList()
            }
        }

        Text {
            visible: Tv.tvMode
            text: qsTr("cat_keys")
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 12
        }
    }

    TvListView {
        id: rows

        objectName: "categoryRows"
        x: list.margin
        anchors.top: header.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: list.panelWidth - 2 * list.margin
        clip: true
        focus: true
        spacing: 4
        model: categories
        currentIndex: 0
        boundsBehavior: Flickable.StopAtBounds

        footer: Item {
            width: ListView.view.width
            height: categories.loading ? 52 : 0

            ProgressRing {
                objectName: "categoryLoading"
                anchors.centerIn: parent
                visible: categories.loading
                width: 24
                height: 24
            }
        }

        delegate: AbstractButton {
            id: row

            required property int index
            required property string title
            required property bool marked
            required property bool all
            readonly property color ink: activeFocus ? Theme.ink : marked ? Theme.gold : "white"

            objectName: "category" + index
            width: ListView.view.width
            implicitHeight: Math.max(52, label.implicitHeight + 20)
            enabled: !categories.busy
            focusPolicy: Qt.StrongFocus
            onClicked: categories.choose(index)

            background: Rectangle {
                radius: 12
                color: row.activeFocus ? Theme.gold : row.marked ? "#26FFC21A" : "transparent"
            }

            PlainText {
                id: label

                x: 16
                width: row.width - 32
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                color: row.ink
                font.pixelSize: 15
                font.weight: row.all ? Font.Black : Font.Bold
                font.letterSpacing: row.all ? 0.5 : 0
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
