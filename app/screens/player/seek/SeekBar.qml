import QtQuick
import ZeltoTV

// The seek bar of a movie or episode: elapsed time, the bar with its buffered and played
// ranges and thumb, and the time left. Pointing at it or dragging along it shows the time
// there; lifting the pointer seeks. Focused, Left and Right seek by the step. It shows what
// the engine, the key seek and the title's heat say; the player is only told what to do.
Item {
    id: seekBar

    required property PlayerScreenState player
    // The bar takes the keys (the controls have come to hold them).
    property bool takesKeys: false
    // Where Up and Down from the bar lead.
    property Item play
    property Item tracks
    // The bar itself, which takes the keys.
    readonly property Item entry: bar
    readonly property bool focused: bar.activeFocus
    readonly property real timeSize: Tv.tvMode ? 15 : 13
    readonly property real timeBoxWidth: Tv.tvMode ? 84 : 66

    implicitHeight: bar.height

    ControlsKeys {
        id: barKeys

        controlsState: seekBar.player.controls
        live: false
        row: ControlsKeys.SeekBar
        play: seekBar.play
        seekBar: bar
        tracks: seekBar.tracks
    }

    SeekBarState {
        id: state

        objectName: "seekBarState"
        engine: seekBar.player.session.engine
        keySeek: seekBar.player.keySeek
        progress: seekBar.player.progress
        width: bar.width
        onToggleWanted: seekBar.player.toggle()
        onNudgeWanted: seconds => seekBar.player.nudge(seconds)
        onSeekWanted: positionMs => seekBar.player.seekTo(positionMs)
        onPokeWanted: seekBar.player.controls.poke(false)
    }

    Text {
        id: elapsed

        objectName: "seekElapsed"
        anchors.left: parent.left
        anchors.verticalCenter: bar.verticalCenter
        width: seekBar.timeBoxWidth
        text: state.elapsedText
        color: state.seeking ? Theme.gold : "white"
        font.family: Theme.font
        font.pixelSize: seekBar.timeSize
        font.weight: Font.Bold
    }

    Item {
        id: bar

        readonly property real thickness: activeFocus ? 8 : 5

        objectName: "seekBar"
        anchors.left: elapsed.right
        anchors.right: remaining.left
        anchors.rightMargin: 12
        height: 34
        focus: seekBar.takesKeys
        activeFocusOnTab: true

        Keys.onPressed: event => event.accepted = state.key(event.key, event.isAutoRepeat)
                        || barKeys.handle(event.key, event.isAutoRepeat)

        HeatCurve {
            objectName: "seekHeat"
            visible: state.heatLine.length > 0
            width: parent.width
            height: Tv.tvMode ? 30 : 22
            y: bar.height - 17 - height
            values: state.heatLine
            highlight: bar.activeFocus || state.seeking
        }

        Rectangle {
            objectName: "seekTrack"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: bar.thickness
            radius: height / 2
            color: "#33FFFFFF"

            Behavior on height {
                NumberAnimation {
                    duration: 120
                }
            }
        }

        Rectangle {
            objectName: "seekBuffered"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * state.bufferedFraction
            height: bar.thickness
            radius: height / 2
            color: "#55FFFFFF"

            Behavior on height {
                NumberAnimation {
                    duration: 120
                }
            }
        }

        Rectangle {
            objectName: "seekPlayed"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width * state.playedFraction
            height: bar.thickness
            radius: height / 2
            color: Theme.gold

            Behavior on height {
                NumberAnimation {
                    duration: 120
                }
            }
        }

        Rectangle {
            readonly property real size: bar.activeFocus ? 22 : 16

            objectName: "seekThumb"
            x: parent.width * state.playedFraction - size / 2
            anchors.verticalCenter: parent.verticalCenter
            width: size
            height: size
            radius: size / 2
            color: Theme.gold
            border.width: bar.activeFocus ? 3 : 0
            border.color: "white"

            Behavior on width {
                NumberAnimation {
                    duration: 120
                }
            }

            Behavior on height {
                NumberAnimation {
                    duration: 120
                }
            }

            SoftGlow {
                z: -1
                anchors.fill: parent
                cornerRadius: parent.radius
                blur: 14
                color: Theme.glow
                visible: bar.activeFocus
            }
        }

        Rectangle {
            objectName: "seekPreview"
            visible: state.previewShown
            x: state.previewX
            y: bar.height - 60 - height
            width: state.previewWidth
            height: width * 9 / 16
            radius: 10
            color: "black"
            border.width: 2
            border.color: "white"

            SoftGlow {
                z: -1
                anchors.fill: parent
                cornerRadius: parent.radius
                blur: 16
                color: "#99000000"
            }

            Item {
                anchors.fill: parent
                anchors.margins: 2
                clip: true

                PreviewPicture {
                    objectName: "seekPreviewPicture"
                    anchors.fill: parent
                    visible: state.previewAddress === ""
                    seekBar: state
                }

                NetImage {
                    objectName: "seekPreviewThumbnail"
                    anchors.fill: parent
                    visible: state.previewAddress !== ""
                    url: state.previewAddress
                    fallback: null
                }
            }
        }

        Rectangle {
            objectName: "seekBubble"
            visible: state.seeking
            x: state.bubbleX
            y: bar.height - 26 - height
            width: 80
            height: 26
            radius: 8
            color: Theme.gold

            Text {
                anchors.centerIn: parent
                text: state.elapsedText
                color: Theme.ink
                font.family: Theme.font
                font.pixelSize: 14
                font.weight: Font.Black
            }
        }

        MouseArea {
            objectName: "seekArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            preventStealing: true
            onPressed: mouse => state.press(mouse.x)
            onPositionChanged: mouse => state.drag(mouse.x)
            onReleased: state.release()
            onCanceled: state.cancel()
        }
    }

    Text {
        id: remaining

        objectName: "seekRemaining"
        anchors.right: parent.right
        anchors.verticalCenter: bar.verticalCenter
        width: seekBar.timeBoxWidth
        horizontalAlignment: Text.AlignRight
        text: state.remainingText
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: seekBar.timeSize
        font.weight: Font.Bold
    }
}
