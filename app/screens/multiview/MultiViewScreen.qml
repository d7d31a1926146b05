pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Several live channels at once: a top bar with the way back, the tile counts and a hint,
// and below it the grid of tiles. The state decides what plays; this lays it out and
// forwards input. Arrows move the focus between tiles, and the focus selects.
FocusScope {
    id: page

    required property MultiViewState multiView

    objectName: "multiviewScreen"

    Component.onCompleted: {
        multiView.start(page);
        if (tiles.count > 0)
            Tv.autofocus(tiles.itemAt(0));
    }

    BackHandler {
        onBack: page.multiView.leave()
    }

    Connections {
        function onFocusRequested(tile) {
            const item = tiles.itemAt(tile);
            if (item)
                item.forceActiveFocus();
        }

        target: page.multiView
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Row {
        id: bar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 12
        anchors.rightMargin: 20
        height: 64
        spacing: 14

        IconButton {
            objectName: "multiviewBack"
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            onClicked: page.multiView.leave()
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("multiview")
            color: "white"
            font: Brand.head(24)
        }

        Row {
            id: counts

            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Repeater {
                model: page.multiView.choices

                Chip {
                    required property int modelData

                    objectName: "multiviewCount" + modelData
                    round: true
                    checkable: false
                    checked: modelData === page.multiView.tileCount
                    text: modelData
                    onClicked: page.multiView.count(modelData)
                }
            }
        }

        Text {
            objectName: "multiviewHint"
            anchors.verticalCenter: parent.verticalCenter
            width: bar.width - x
            text: page.multiView.rotating ? qsTr("mv_rotate") : qsTr("multiview_keys")
            color: page.multiView.rotating ? "#FFB300" : Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    Item {
        id: grid

        readonly property real tileWidth: width / page.multiView.columns
        readonly property real tileHeight: page.multiView.rows > 0 ? height / page.multiView.rows : 0

        objectName: "multiviewGrid"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !page.multiView.handingOver

        Repeater {
            id: tiles

            model: page.multiView.tiles

            MultiViewTile {
                id: tile

                multiView: page.multiView
                x: (tile.index % page.multiView.columns) * grid.tileWidth
                y: Math.floor(tile.index / page.multiView.columns) * grid.tileHeight
                width: grid.tileWidth
                height: grid.tileHeight
            }
        }
    }
}
