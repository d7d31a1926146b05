import QtQuick
import ZeltoTV

// One episode of a series: its picture with a play mark (or a gold check once seen) and the
// viewer's progress along the bottom, then its number, title, length and plot.
FocusRing {
    id: card

    required property int index
    required property string number
    required property string title
    required property string duration
    required property string plot
    required property string image
    required property bool seen
    required property real progress

    objectName: "episodeCard" + index
    height: Math.max(thumbnail.height, texts.implicitHeight) + 20
    radius: 14
    focusScale: 1.02

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Theme.surface
    }

    Item {
        id: thumbnail

        x: 10
        y: 10
        width: 128
        height: 72
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Theme.field
        }

        NetImage {
            anchors.fill: parent
            url: card.image
            decodeAtSize: true
        }

        Icon {
            objectName: "episodeMark" + card.index
            anchors.centerIn: parent
            name: card.seen ? "check_circle" : "play_circle"
            size: 34
            color: card.seen ? Theme.gold : "white"
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 3
            visible: card.progress >= 0
            color: Theme.progressTrack

            Rectangle {
                objectName: "episodeProgress" + card.index
                width: parent.width * Math.min(1, card.progress)
                height: parent.height
                color: Theme.gold
            }
        }
    }

    Column {
        id: texts

        x: thumbnail.x + thumbnail.width + 12
        y: 10
        width: card.width - x - 12
        spacing: 3

        Text {
            text: card.number
            color: "white"
            font.family: Theme.font
            font.pixelSize: 15
            font.weight: Font.Black
        }

        PlainText {
            objectName: "episodeTitle" + card.index
            width: parent.width
            visible: text !== ""
            text: card.title
            font.pixelSize: 14
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        PlainText {
            visible: text !== ""
            text: card.duration
            color: Theme.grey
            font.pixelSize: 12
        }

        PlainText {
            width: parent.width
            visible: text !== ""
            text: card.plot
            color: Theme.grey
            font.pixelSize: 12
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
