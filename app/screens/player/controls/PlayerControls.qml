pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import ZeltoTV

// The controls over the picture: the top bar (back, channel number, title, live badge,
// tracks, settings, full screen) and the bottom block (the seek bar of a movie and the
// transport row). Up and Down move between the rows; Left and Right within one. Each time
// they come to hold the keys, the play button of a live channel takes them, else the seek bar.
FocusScope {
    id: controls

    required property PlayerScreenState player
    // The controls hold the keys (the player's rule).
    property bool owning: false
    // The control that takes the keys when the controls come to hold them.
    readonly property Item entry: player.live ? play as Item : seekBar.entry
    readonly property bool tv: Tv.tvMode
    readonly property real margin: tv ? 36 : 20

    focus: owning
    onActiveFocusChanged: {
        if (activeFocus)
            player.keys.took(PlayerKeyOwner.Controls);
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: topBar.height + 2 * controls.margin + 40
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#CC000000"
            }
            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: bottomBlock.height + 2 * controls.margin + 60
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: "#E6000000"
            }
        }
    }

    ControlsKeys {
        id: topKeys

        controlsState: controls.player.controls
        live: controls.player.live
        row: ControlsKeys.TopBar
        play: play
        seekBar: seekBar.entry
        tracks: tracks
    }

    ControlsKeys {
        id: transportKeys

        controlsState: controls.player.controls
        live: controls.player.live
        row: ControlsKeys.Transport
        play: play
        seekBar: seekBar.entry
        tracks: tracks
    }

    RowLayout {
        id: topBar

        objectName: "controlsTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: controls.margin
        spacing: controls.tv ? 16 : 10

        Keys.onPressed: event => event.accepted = topKeys.handle(event.key, event.isAutoRepeat)

        ControlButton {
            objectName: "controlsBack"
            iconName: "arrow_back"
            tooltip: qsTr("back")
            onClicked: controls.player.leave()
        }

        Text {
            objectName: "controlsChannelNumber"
            visible: controls.player.zapping.channelNumber > 0
            text: controls.player.zapping.channelNumber
            color: Theme.gold
            font: Brand.head(controls.tv ? 30 : 24)
        }

        PlainText {
            objectName: "controlsTitle"
            Layout.fillWidth: true
            text: controls.player.zapping.title
            font: Brand.head(controls.tv ? 30 : 22)
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Rectangle {
            objectName: "controlsLiveBadge"
            visible: controls.player.live
            implicitWidth: liveText.implicitWidth + 14
            implicitHeight: liveText.implicitHeight + 6
            radius: 5
            color: "#E11D48"

            Text {
                id: liveText

                anchors.centerIn: parent
                text: qsTr("live_badge")
                color: "white"
                font.family: Theme.font
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }

        ControlButton {
            id: tracks

            objectName: "controlsTracks"
            iconName: "subtitles"
            tooltip: qsTr("audio") + " · " + qsTr("subtitles")
            onClicked: controls.player.tracks()
        }

        ControlButton {
            objectName: "controlsSettings"
            iconName: "tune"
            tooltip: qsTr("player_settings")
            onClicked: controls.player.settings()
        }

        ControlButton {
            objectName: "controlsFullScreen"
            iconName: controls.player.fullScreen ? "fullscreen_exit" : "fullscreen"
            tooltip: controls.player.fullScreen ? qsTr("exit_fullscreen") : qsTr("fullscreen")
            onClicked: controls.player.toggleFullScreen()
        }
    }

    Column {
        id: bottomBlock

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: controls.margin
        spacing: controls.tv ? 14 : 6

        SeekBar {
            id: seekBar

            width: parent.width
            visible: !controls.player.live
            player: controls.player
            takesKeys: controls.owning && !controls.player.live
            play: play
            tracks: tracks
        }

        Item {
            id: transport

            objectName: "controlsTransport"
            width: parent.width
            height: centre.height

            Keys.onPressed: event => event.accepted = transportKeys.handle(event.key, event.isAutoRepeat)

            Item {
                anchors.left: parent.left
                anchors.right: centre.left
                height: parent.height

                ControlButton {
                    objectName: "controlsChannels"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controls.player.hasList
                    iconName: "list"
                    label: qsTr("channels")
                    onClicked: controls.player.zapping.openList()
                }

                Text {
                    objectName: "controlsEngineLeft"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !controls.player.hasList
                    text: controls.player.session.engineName
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }

            Row {
                id: centre

                anchors.horizontalCenter: parent.horizontalCenter
                spacing: controls.tv ? 18 : 10

                ControlButton {
                    objectName: "controlsPrevChannel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controls.player.hasList
                    iconName: "skip_previous"
                    tooltip: qsTr("prev_channel")
                    onClicked: controls.player.zapping.zap(-1)
                }

                Repeater {
                    model: controls.player.live ? [] : [-10, -5]

                    ControlButton {
                        required property int modelData

                        objectName: "jump" + modelData
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "replay"
                        tooltip: modelData + " s"
                        onClicked: controls.player.jump(modelData)
                    }
                }

                ControlButton {
                    id: play

                    objectName: "controlsPlay"
                    anchors.verticalCenter: parent.verticalCenter
                    focus: controls.owning && controls.player.live
                    primary: true
                    iconName: controls.player.session.engine && controls.player.session.engine.playing ? "pause" : "play"
                    onClicked: controls.player.toggle()
                }

                Repeater {
                    model: controls.player.live ? [] : [5, 10]

                    ControlButton {
                        required property int modelData

                        objectName: "jump+" + modelData
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "forward"
                        tooltip: "+" + modelData + " s"
                        onClicked: controls.player.jump(modelData)
                    }
                }

                ControlButton {
                    objectName: "controlsNextChannel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controls.player.hasList
                    iconName: "skip"
                    tooltip: qsTr("next_channel")
                    onClicked: controls.player.zapping.zap(1)
                }
            }

            Item {
                anchors.left: centre.right
                anchors.right: parent.right
                height: parent.height

                ControlButton {
                    objectName: "controlsNextEpisode"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: controls.player.hasNext
                    iconName: "skip"
                    label: qsTr("next_ep")
                    onClicked: controls.player.goNext()
                }

                Text {
                    objectName: "controlsEngineRight"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !controls.player.hasNext && controls.player.hasList
                    text: controls.player.session.engineName
                    color: Theme.grey
                    font.family: Theme.font
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }
    }
}
