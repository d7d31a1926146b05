import QtQuick
import ZeltoTV
import ZeltoTV.Playback

// The full-screen player: the picture, the loading layer, the credits and start-over pills,
// the error panel and the next-episode card over it. Its root takes every key that no
// control took; the state decides what each does, and which part holds the keys
// (player.keys.owner): each part's focus is bound to it, and each part tells the state when
// the keys came to it.
FocusScope {
    id: page

    required property PlayerScreenState player
    readonly property int owner: player.keys.owner
    readonly property real pillBottom: Tv.tvMode ? 150 : 120

    // The item that holds the keys for the owner: where a control that hides hands them.
    function ownerItem() {
        switch (owner) {
        case PlayerKeyOwner.Controls:
            return controls.entry;
        case PlayerKeyOwner.Credits:
            return outro;
        case PlayerKeyOwner.StartOver:
            return startOver;
        case PlayerKeyOwner.Countdown:
            return nextEpisode;
        case PlayerKeyOwner.ErrorPanel:
            return errorPanel;
        case PlayerKeyOwner.SideList:
            return sideLists;
        default:
            return root;
        }
    }

    objectName: "playerScreen"
    TvHandOn.to: ownerItem()

    Component.onCompleted: {
        player.dialogs.trackMenu = trackMenu;
        player.dialogs.settingsPanel = settingsPanel;
        player.start(page);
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
        focus: page.owner === PlayerKeyOwner.Root
        // An open dialog lies beside the page, over it: the Tab chain must not reach what it
        // covers.
        enabled: page.owner !== PlayerKeyOwner.Dialog

        Keys.onPressed: event => event.accepted = page.player.handleKey(event.key, event.isAutoRepeat)
        onActiveFocusChanged: {
            if (activeFocus)
                page.player.keys.took(PlayerKeyOwner.Root);
        }

        VideoItem {
            objectName: "video"
            anchors.fill: parent
            player: page.player.session.engine ? page.player.session.engine.player : null
            subtitleScale: page.player.subtitleScale
        }

        // A tap shows or hides the controls; a double tap left or right of the middle jumps.
        TapHandler {
            onTapped: eventPoint => page.player.controls.tapped(eventPoint.position.x / root.width)
        }

        Column {
            objectName: "playerLoading"
            anchors.centerIn: parent
            width: Math.min(460, parent.width - 48)
            spacing: 18
            visible: page.player.session.loading

            ProgressRing {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 52
                height: 52
                stroke: 4
            }

            Text {
                objectName: "slowNotice"
                width: parent.width
                visible: page.player.session.slow
                text: page.player.session.slowText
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
            owning: page.owner === PlayerKeyOwner.Controls
            opacity: page.player.controls.visible ? 1 : 0
            enabled: page.player.controls.visible && !page.player.zapping.listOpen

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
            visible: page.player.credits.shown && !page.player.session.error && !page.player.zapping.listOpen
            focus: page.owner === PlayerKeyOwner.Credits
            iconName: "skip"
            strong: true
            text: page.player.hasNext ? qsTr("next_ep") : qsTr("skip_credits")
            onClicked: page.player.skipOutro()
            onActiveFocusChanged: {
                if (activeFocus)
                    page.player.keys.took(PlayerKeyOwner.Credits);
            }
        }

        PlayerPill {
            id: startOver

            objectName: "startOver"
            anchors.left: parent.left
            anchors.leftMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: page.pillBottom
            visible: page.player.session.startOverOffered && !page.player.session.error
            focus: page.owner === PlayerKeyOwner.StartOver
            iconName: "replay"
            text: qsTr("start_over")
            onClicked: page.player.session.startOver()
            onActiveFocusChanged: {
                if (activeFocus)
                    page.player.keys.took(PlayerKeyOwner.StartOver);
            }
        }

        PlayerErrorPanel {
            id: errorPanel

            anchors.centerIn: parent
            visible: page.player.session.error
            focus: page.owner === PlayerKeyOwner.ErrorPanel
            player: page.player
        }

        NextEpisodeCard {
            id: nextEpisode

            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Tv.tvMode ? 150 : 110
            visible: page.player.credits.countdown > 0
            focus: page.owner === PlayerKeyOwner.Countdown
            player: page.player
        }

        SideLists {
            id: sideLists

            objectName: "sideLists"
            anchors.fill: parent
            z: 1
            focus: page.owner === PlayerKeyOwner.SideList
            player: page.player
        }
    }
}
