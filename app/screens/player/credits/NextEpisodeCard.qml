import QtQuick
import ZeltoTV

// After an episode's end: the next one starts when the count reaches 0, or now, or not at all.
// While it shows, the arrows move between its two pills; each time it shows, "Watch" is first.
TvScope {
    id: card

    required property PlayerScreenState player

    objectName: "nextEpisodeCard"
    width: 320
    height: column.implicitHeight + 32

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "#F2111318"
        border.color: "#1FFFFFFF"
    }

    Column {
        id: column

        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            text: qsTr("episode").toUpperCase()
            color: Theme.gold
            font.family: Theme.font
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 1
        }

        PlainText {
            objectName: "nextEpisodeLabel"
            width: parent.width
            text: card.player.nextLabel
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Rectangle {
            width: parent.width
            height: 3
            radius: 2
            color: "#33FFFFFF"

            Rectangle {
                width: parent.width * card.player.credits.countdownProgress
                height: parent.height
                radius: 2
                color: Theme.gold
            }
        }

        Row {
            width: parent.width
            spacing: 10

            PlayerPill {
                id: watch

                objectName: "nextEpisodeWatch"
                width: Math.min(implicitWidth, parent.width * 0.6)
                focus: card.visible
                iconName: "play"
                strong: true
                text: qsTr("watch") + " (" + card.player.credits.countdown + ")"
                onClicked: card.player.goNext()
            }

            PlayerPill {
                objectName: "nextEpisodeCancel"
                width: Math.min(implicitWidth, parent.width - watch.width - parent.spacing)
                iconName: "close"
                text: qsTr("cancel")
                onClicked: card.player.credits.stopCountdown()
            }
        }
    }
}
