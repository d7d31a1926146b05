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

    BannerPager {
        id: pager

        anchors.fill: parent
        hero: heroState
        model: banner.entries

        delegate: BrowseHeroPage {
            width: pager.width
            height: pager.height
            hero: heroState
            autofocusWatch: banner.home && Tv.tvMode
        }
    }

    PageDots {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 14
        count: banner.entries ? banner.entries.count : 0
        current: heroState.page
        namePrefix: "heroDot"
        otherColor: "#59FFFFFF"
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
