import QtQuick
import ZeltoTV

// The frame of a signed-in profile: five kept-alive tabs with the navigation rail on wide
// screens (900 and more) or the bottom bar on narrow ones.
FocusScope {
    id: shell

    property alias appState: controller.appState
    readonly property bool wide: width >= 900
    readonly property var tabs: [
        {
            "label": qsTr("home"),
            "icon": "home",
            "selectedIcon": "home_filled"
        },
        {
            "label": qsTr("live"),
            "icon": "live",
            "selectedIcon": "live_filled"
        },
        {
            "label": qsTr("movies"),
            "icon": "movie",
            "selectedIcon": "movie_filled"
        },
        {
            "label": qsTr("series"),
            "icon": "collection",
            "selectedIcon": "collection_filled"
        },
        {
            "label": qsTr("account"),
            "icon": "person",
            "selectedIcon": "person_filled"
        }
    ]

    objectName: "shell"

    ShellController {
        id: controller

        objectName: "shellController"
        rail: rail
        content: content
        onLeaveRequested: Navigator.leaveApp()
        onExitNoticeRequested: Notices.show(qsTr("back_again_exit"), 2000)
    }

    // In the narrow layout back on the home tab goes on to the navigator, which leaves the app.
    BackHandler {
        enabled: shell.wide || controller.tab !== 0
        onBack: controller.back()
    }

    ShellRail {
        id: rail

        objectName: "rail"
        visible: shell.wide
        height: shell.height
        tabs: shell.tabs
        current: controller.tab
        onChosen: index => controller.tab = index

        Keys.onPressed: event => event.accepted = controller.railKey(event.key)
    }

    Rectangle {
        x: rail.width
        width: 1
        height: shell.height
        visible: shell.wide
        color: Theme.line
    }

    TvScope {
        id: content

        objectName: "content"
        x: shell.wide ? rail.width + 1 : 0
        width: shell.width - x
        height: shell.wide ? shell.height : shell.height - bottomBar.height
        focus: true

        Keys.onPressed: event => event.accepted = controller.edge(event.key)

        ShellTab {
            anchors.fill: parent
            key: controller.contentKey
            current: controller.tab === 0
            sourceComponent: controller.hasCatalog ? homeTab : noSub
        }

        ShellTab {
            anchors.fill: parent
            key: controller.contentKey
            current: controller.tab === 1
            sourceComponent: controller.hasCatalog ? liveTab : noSub
        }

        ShellTab {
            anchors.fill: parent
            key: controller.contentKey
            current: controller.tab === 2
            sourceComponent: controller.hasCatalog ? moviesTab : noSub
        }

        ShellTab {
            anchors.fill: parent
            key: controller.contentKey
            current: controller.tab === 3
            sourceComponent: controller.hasCatalog ? seriesTab : noSub
        }

        ShellTab {
            anchors.fill: parent
            current: controller.tab === 4
            sourceComponent: accountTab
        }
    }

    ShellBottomBar {
        id: bottomBar

        objectName: "bottomBar"
        visible: !shell.wide
        y: shell.height - height
        width: shell.width
        tabs: shell.tabs
        current: controller.tab
        onChosen: index => controller.tab = index
    }

    Component {
        id: noSub

        ShellNoSub {}
    }

    // The tabs' own screens take these places as they land.
    Component {
        id: homeTab

        BrowseTab {
            objectName: "tabPage0"
        }
    }

    Component {
        id: liveTab

        LiveTab {}
    }

    Component {
        id: moviesTab

        BrowseTab {
            objectName: "tabPage2"
            kind: 1
        }
    }

    Component {
        id: seriesTab

        BrowseTab {
            objectName: "tabPage3"
            kind: 2
        }
    }

    Component {
        id: accountTab

        AccountTab {}
    }
}
