pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV
import ZeltoTV.Playback

// The track menu over the player: audio and subtitle tracks side by side on a wide screen,
// one below the other on a narrow one, and the playback speeds of a movie below them. It
// stays open after every choice.
Item {
    id: menu

    required property Engine engine
    required property var audio
    required property var subtitles
    required property bool live
    readonly property bool wide: Window.width >= 700
    readonly property real columnWidth: wide ? (width - 25) / 2 : width

    objectName: "trackMenu"
    width: wide ? 512 : 372
    height: Math.min(content.implicitHeight, Window.height * 0.86 - 48)

    TrackMenuState {
        id: tracks

        objectName: "trackMenuState"
        engine: menu.engine
        audio: menu.audio
        subtitles: menu.subtitles
    }

    Flickable {
        anchors.fill: parent
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content

            width: parent.width
            spacing: 14

            Item {
                width: parent.width
                height: close.height

                Column {
                    anchors.left: parent.left
                    anchors.right: close.left
                    anchors.verticalCenter: parent.verticalCenter

                    Text {
                        text: qsTr("audio") + " · " + qsTr("subtitles")
                        color: "white"
                        font: Brand.head(24)
                    }

                    Text {
                        objectName: "trackMenuEngine"
                        text: tracks.engineName
                        color: Theme.grey
                        font.family: Theme.font
                        font.pixelSize: 12
                    }
                }

                IconButton {
                    id: close

                    objectName: "trackMenuClose"
                    anchors.right: parent.right
                    iconName: "close"
                    onClicked: Navigator.pop()
                }
            }

            Grid {
                width: parent.width
                columns: menu.wide ? 3 : 1
                columnSpacing: 12
                rowSpacing: 14

                Column {
                    width: menu.columnWidth
                    spacing: 4

                    SectionLabel {
                        text: qsTr("audio")
                    }

                    Text {
                        objectName: "trackMenuNoAudio"
                        visible: tracks.audioChoices.count === 0
                        text: qsTr("no_tracks")
                        color: Theme.grey
                        font.family: Theme.font
                        font.pixelSize: 14
                    }

                    Repeater {
                        model: tracks.audioChoices

                        ChoiceButton {
                            required property int index
                            required property string label
                            required property bool chosen

                            objectName: "audio" + index
                            width: menu.columnWidth
                            text: label
                            selected: chosen
                            autofocus: tracks.focusOnAudio && tracks.focusIndex === index
                            onClicked: tracks.chooseAudio(index)
                        }
                    }
                }

                Rectangle {
                    visible: menu.wide
                    width: 1
                    height: Math.max(subtitleColumn.height, 46)
                    color: Theme.line
                }

                Column {
                    id: subtitleColumn

                    width: menu.columnWidth
                    spacing: 4

                    SectionLabel {
                        text: qsTr("subtitles")
                    }

                    Repeater {
                        model: tracks.subtitleChoices

                        ChoiceButton {
                            required property int index
                            required property string label
                            required property bool chosen

                            objectName: "subtitle" + index
                            width: menu.columnWidth
                            text: label
                            selected: chosen
                            autofocus: !tracks.focusOnAudio && tracks.focusIndex === index
                            onClicked: tracks.chooseSubtitle(index)
                        }
                    }
                }
            }

            Rectangle {
                visible: !menu.live
                width: parent.width
                height: 1
                color: Theme.line
            }

            Column {
                objectName: "trackMenuSpeed"
                visible: !menu.live
                width: parent.width
                spacing: 6

                SectionLabel {
                    text: qsTr("speed")
                }

                Flow {
                    width: parent.width
                    spacing: 6

                    Repeater {
                        model: tracks.speedChoices

                        ChoiceButton {
                            required property int index
                            required property string label
                            required property bool chosen

                            objectName: "speed" + index
                            width: 92
                            compact: true
                            text: label
                            selected: chosen
                            onClicked: tracks.chooseSpeed(index)
                        }
                    }
                }
            }
        }
    }

    component SectionLabel: Text {
        color: Theme.gold
        font.family: Theme.font
        font.pixelSize: 12
        font.weight: Font.ExtraBold
        font.letterSpacing: 1
        font.capitalization: Font.AllUppercase
    }
}
