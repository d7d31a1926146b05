import QtQuick
import ZeltoTV
import ZeltoTV.Playback

// One tile: the channel's picture while it plays; while it waits for its turn its last frame
// or its logo with the "Next" badge; the name along the bottom. The selected tile is heard,
// framed in gold and marked with a speaker.
Item {
    id: tile

    required property int index
    required property string channelName
    required property string logo
    required property bool selected
    required property Engine engine
    required property bool loading
    required property bool failed
    required property bool hasFrame
    required property var frame
    required property MultiViewState multiView

    objectName: "multiviewTile" + index
    activeFocusOnTab: true
    clip: true

    onActiveFocusChanged: {
        if (activeFocus)
            multiView.select(index);
    }
    Keys.onPressed: event => event.accepted = multiView.handleKey(index, event.key, event.isAutoRepeat)

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        objectName: "multiviewIdle"
        anchors.fill: parent
        visible: !tile.engine

        StillFrame {
            objectName: "multiviewFrame"
            anchors.fill: parent
            visible: tile.hasFrame
            image: tile.frame
        }

        NetImage {
            objectName: "multiviewLogo"
            anchors.fill: parent
            anchors.margins: Math.min(parent.width, parent.height) / 4
            visible: !tile.hasFrame
            opacity: 0.35
            url: tile.logo
            fit: Image.PreserveAspectFit
            fallback: noLogo
        }

        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            width: nextText.implicitWidth + 16
            height: nextText.implicitHeight + 6
            radius: height / 2
            color: "#E6181B21"
            border.width: 1
            border.color: Theme.line

            Text {
                id: nextText

                objectName: "multiviewNext"
                anchors.centerIn: parent
                text: qsTr("mv_next")
                color: "white"
                font.family: Theme.font
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
    }

    VideoItem {
        objectName: "multiviewVideo"
        anchors.fill: parent
        visible: tile.engine !== null
        player: tile.engine ? tile.engine.player : null
        subtitleScale: 0.6
    }

    ProgressRing {
        anchors.centerIn: parent
        width: 36
        height: 36
        stroke: 3
        visible: tile.loading
    }

    Text {
        objectName: "multiviewError"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: tile.failed
        text: qsTr("play_error")
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: 12
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: "#B3000000"
            }
        }

        Row {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: tile.selected
                name: "volume"
                size: 16
                color: Theme.gold
            }

            PlainText {
                objectName: "multiviewName"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (tile.selected ? 22 : 0)
                text: tile.channelName
                color: tile.selected ? Theme.gold : "white"
                font.pixelSize: 13
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 4
        border.color: tile.selected ? Theme.gold : "transparent"

        Behavior on border.color {
            ColorAnimation {
                duration: 150
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.multiView.tap(tile.index)
        onPressAndHold: tile.multiView.pick(tile.index)
    }

    Component {
        id: noLogo

        Item {}
    }
}
