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

    BannerPager {
        id: pager

        anchors.fill: parent
        hero: banner.hero
        model: banner.hero.channels

        delegate: LiveHeroPage {
            width: pager.width
            height: pager.height
            hero: banner.hero
        }
    }

    PageDots {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        count: banner.hero.channels.count
        current: banner.hero.page
        namePrefix: "liveHeroDot"
    }
}
