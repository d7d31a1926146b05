import QtQuick
import ZeltoTV
import ZeltoTV.Playback

// The full-screen player: the picture, the loading layer, the credits and start-over pills,
// the error panel and the next-episode card over it. Its root takes every key that no
// control took; the state decides what each does.
FocusScope {
    id: page

    required property PlayerScreenState player
    readonly property real pillBottom: Tv.tvMode ? 150 : 120

    objectName: "playerScreen"
    // A control of the player that hides or is disabled hands the keys to the root, whose key
    // table decides what they do.
    TvHandOn.to: root

    Component.onCompleted: {
        player.trackMenu = trackMenu;
        player.settingsPanel = settingsPanel;
        player.start(page);
        Tv.autofocus(root);
    }

    Component {
        id: trackMenu

        TrackMenu {}
    }

    Component {
        id: settingsPanel

        PlayerSettings {}
    }

    BackHandler {
        onBack: page.player.back()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: root

        objectName: "player"
        // The picture takes the keys itself: the page's first focus, with no ring of its own.
        TvFirstFocus.first: true
        anchors.fill: parent
        focus: true

        Keys.onPressed: event => event.accepted = page.player.handleKey(event.key, event.isAutoRepeat)

        VideoItem {
            objectName: "video"
            anchors.fill: parent
            player: page.player.engine ? page.player.engine.player : null
            subtitleScale: page.player.subtitleScale
        }

        // A tap shows or hides the controls; a double tap left or right of the middle jumps.
        TapHandler {
            onTapped: eventPoint => page.player.tapped(eventPoint.position.x / root.width)
        }

        Column {
            objectName: "playerLoading"
            anchors.centerIn: parent
            width: Math.min(460, parent.width - 48)
            spacing: 18
            visible: page.player.loading

            ProgressRing {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                stroke: 4
            }

            Text {
                objectName: "slowNotice"
                width: parent.width
                visible: page.player.slow
                text: page.player.slowText
                color: "white"
                font.family: Theme.font
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }

        PlayerControls {
            id: controls

            objectName: "playerControls"
            anchors.fill: parent
            player: page.player
            opacity: page.player.controlsVisible ? 1 : 0
            enabled: page.player.controlsVisible && !page.player.channelListOpen && !page.player.categoryListOpen

            Behavior on opacity {
                NumberAnimation {
                    duration: 220
                }
            }
        }

        PlayerPill {
            id: outro

            objectName: "outro"
            anchors.right: parent.right
            anchors.rightMargin: Tv.tvMode ? 36 : 20
            anchors.bottom: parent.bottom
            anchors.bottomMargin: page.pillBottom
            visible: page.player.creditsShown && !page.player.error && !page.player.channelListOpen
                     && !page.player.categoryListOpen
            iconName: "skip"
            strong: true
            text: page.player.hasNext ? qsTr("next_ep") : qsTr("skip_credits")
            onClicked: page.player.skipOutro()
            // On a television the pill takes the keys when it comes; going while it has them, it
            // gives them to the controls while they show, else the rule gives them to the root.
            onVisibleChanged: {
                if (visible && Tv.tvMode && !page.player.seeking)
                    Tv.autofocus(outro);
                else if (!visible && activeFocus && page.player.controlsVisible)
                    controls.takeKeys();
            }
        }

        PlayerPill {
            objectName: "startOver"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: page.pillBottom
            visible: page.player.startOverOffered && !page.player.error
            iconName: "replay"
            text: qsTr("start_over")
            onClicked: page.player.startOver()
        }

        PlayerErrorPanel {
            anchors.centerIn: parent
            visible: page.player.error
            player: page.player
        }

        NextEpisodeCard {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Tv.tvMode ? 150 : 110
            visible: page.player.countdown > 0
            player: page.player
        }

        SideLists {
            anchors.fill: parent
            z: 1
            player: page.player
        }
    }
}
