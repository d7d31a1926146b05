pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The banner of popular channels: one page per channel with its now and next, page dots at
// the bottom right. It turns by itself, by swiping, and by the arrows on its watch button.
FocusScope {
    id: banner

    property LiveHeroState hero

    objectName: "liveHero"
    onActiveFocusChanged: hero.interacting = activeFocus
    Keys.onPressed: event => {
        const page = pager.itemAtIndex(hero.page);
        event.accepted = hero.key(event.key, event.isAutoRepeat, page !== null && page.watchButton.activeFocus);
    }

    Binding {
        target: banner.hero
        property: "shown"
        value: banner.visible
    }

    Binding {
        target: banner.hero
        property: "pager"
        value: pager
    }

    TvListView {
        id: pager

        anchors.fill: parent
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // Every page (six at most) stays made, so that a step finds the next one's button.
        cacheBuffer: width * 6
        model: banner.hero.channels
        onMovementEnded: banner.hero.swipedTo(Math.round(contentX / width))

        delegate: LiveHeroPage {
            width: pager.width
            height: pager.height
            hero: banner.hero
        }

        NumberAnimation {
            id: scroll

            target: pager
            property: "contentX"
        }

        Connections {
            target: banner.hero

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
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 6

        Repeater {
            model: banner.hero.channels.count

            Rectangle {
                required property int index
                readonly property bool current: index === banner.hero.page

                objectName: "liveHeroDot" + index
                width: current ? 22 : 8
                height: 4
                radius: 2
                color: current ? Theme.gold : "white"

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
}
