pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The rotating banner of the browse tab: one page per entry with its picture, the current
// page's preview clip over it once the clip draws, page dots at the bottom centre and the
// sound button while a clip shows. It turns by itself, by swiping, and by the arrows from its
// buttons; its focus scope takes no focus itself.
FocusScope {
    id: banner

    property ItemListModel entries
    property bool home: false
    // Its tab is the shell's current one.
    property bool shown: true
    readonly property alias hero: heroState

    objectName: "browseHero"
    activeFocusOnTab: false
    onActiveFocusChanged: heroState.interacting = activeFocus
    Keys.onPressed: event => {
        const page = pager.itemAtIndex(heroState.page);
        let focused = "";
        if (sound.activeFocus)
            focused = "sound";
        else if (page !== null && page.watchButton.activeFocus)
            focused = "watch";
        else if (page !== null && page.detailsButton.activeFocus)
            focused = "details";
        event.accepted = heroState.key(event.key, event.isAutoRepeat, focused);
    }
    Component.onCompleted: afterFirstFrame.start()
    // A banner built anew for other entries lets its pages go before its state, which they read.
    Component.onDestruction: pager.model = null

    HeroState {
        id: heroState

        entries: banner.entries
        shown: banner.shown && banner.visible
        pager: pager
    }

    // Lets the first frame be drawn before a clip may start.
    Timer {
        id: afterFirstFrame

        interval: 0
        onTriggered: heroState.start()
    }

    TvListView {
        id: pager

        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Every page (six at most) stays made, so that a step finds the next one's buttons.
        cacheBuffer: width * 6
        model: banner.entries
        onMovementEnded: heroState.swipedTo(Math.round(contentX / width))

        delegate: BrowseHeroPage {
            width: pager.width
            height: pager.height
            hero: heroState
            autofocusWatch: banner.home && Tv.tvMode
        }

        NumberAnimation {
            id: scroll

            target: pager
            property: "contentX"
        }

        Connections {
            target: heroState

            function onScrollRequested(page, durationMs, step) {
                scroll.stop();
                scroll.to = page * pager.width;
                scroll.duration = durationMs;
                scroll.easing.type = step ? Easing.OutCubic : Easing.InOutCubic;
                scroll.start();
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        spacing: 6

        Repeater {
            model: banner.entries ? banner.entries.count : 0

            Rectangle {
                required property int index
                readonly property bool current: index === heroState.page

                objectName: "heroDot" + index
                width: current ? 22 : 8
                height: 4
                radius: 2
                color: current ? Theme.gold : "#59FFFFFF"

                Behavior on width {
                    NumberAnimation {
                        duration: 250
                    }
                }

                Behavior on color {
                    ColorAnimation {
                        duration: 250
                    }
                }
            }
        }
    }

    IconButton {
        id: sound

        objectName: "heroSound"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        visible: heroState.clipShown
        iconName: heroState.sound ? "volume" : "volume_off"
        tooltip: heroState.sound ? qsTr("sound_off") : qsTr("sound_on")
        tooltipAbove: true
        onClicked: heroState.toggleSound()

        background: Rectangle {
            radius: width / 2
            color: sound.activeFocus ? Theme.gold : "#8C000000"
        }
    }
}
