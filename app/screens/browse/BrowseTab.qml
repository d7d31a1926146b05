pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The home, movies or series tab: the bar, the banner, a tab's category chips, home's strips
// to continue, picks and the profile's list, then one row of posters per visible category,
// built as it scrolls into view. Pulling down at the top loads everything afresh.
FocusScope {
    id: tab

    // -1 home, 1 movies, 2 series.
    property int kind: -1
    readonly property real heroHeight: Tv.tvMode ? Math.max(340, Math.min(520, 0.6 * height)) : Math.max(380, Math.min(560, 0.58 * height))

    objectName: "browseTab"
    Component.onCompleted: browse.start(tab)

    BrowseTabState {
        id: browse

        objectName: "browseState"
        appState: AppScope.state
        kind: tab.kind
    }

    KeepFocusInView {}

    Column {
        objectName: "browseLoading"
        width: tab.width
        visible: browse.loading
        clip: true

        Item {
            width: 1
            height: Math.max(320, Math.min(480, 0.5 * tab.height))
        }

        Repeater {
            model: 2

            SkeletonStrip {
                tileWidth: 128
                tileHeight: 192
                count: 6
                radius: 12
            }
        }
    }

    ErrorRetry {
        objectName: "browseFailed"
        anchors.fill: parent
        visible: browse.failed && !browse.loading
        message: qsTr("loading_error")
        label: qsTr("retry")
        onRetry: browse.reload()
    }

    BrowseEmpty {
        anchors.fill: parent
        visible: browse.empty && !browse.loading
        browse: browse
    }

    ListView {
        id: list

        objectName: "browseList"
        anchors.fill: parent
        visible: !browse.loading && !browse.failed && !browse.empty
        model: browse.rows
        cacheBuffer: Tv.tvMode ? 1600 : 320
        keyNavigationEnabled: false
        onDragEnded: {
            if (verticalOvershoot < -80)
                browse.refresh();
        }

        header: Column {
            width: list.width

            BrowseTopBar {
                width: parent.width
                browse: browse
            }

            Loader {
                id: hero

                // Other entries make a new banner, with its first page, timers and clip.
                property string identity: browse.bannerIdentity

                width: parent.width
                height: identity !== "" ? tab.heroHeight : 0
                visible: identity !== ""
                onIdentityChanged: {
                    active = false;
                    active = true;
                }

                sourceComponent: BrowseHero {
                    entries: browse.banner
                    home: browse.home
                }
            }

            ListView {
                objectName: "browseChips"
                width: parent.width
                height: 52
                visible: !browse.home && count > 0
                orientation: ListView.Horizontal
                leftMargin: 16
                rightMargin: 16
                spacing: 8
                clip: true
                keyNavigationEnabled: false
                boundsBehavior: Flickable.StopAtBounds
                model: browse.home ? null : browse.rows

                delegate: Chip {
                    required property int index
                    required property string title

                    objectName: "categoryChip" + index
                    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                    checkable: false
                    text: title
                    onClicked: browse.openCategory(index)
                }
            }

            BrowseStrip {
                width: parent.width
                shown: browse.home
                title: qsTr("continue")
                posters: browse.continueWatching
                namePrefix: "continueCard"
                onTapped: index => browse.openContinue(index)
            }

            BrowseStrip {
                width: parent.width
                shown: browse.home
                title: browse.picksHeading
                posters: browse.picks
                namePrefix: "pickCard"
                onTapped: index => browse.openPick(index)
            }

            BrowseStrip {
                width: parent.width
                title: qsTr("my_list")
                posters: browse.myList
                namePrefix: "myListCard"
                onTapped: index => browse.openFavourite(index)
            }
        }

        delegate: BrowseCategoryRow {
            width: list.width
            browse: browse
        }

        footer: Item {
            width: list.width
            height: 24
        }
    }

    ProgressRing {
        objectName: "browseRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: 28
        height: 28
        stroke: 3
        visible: browse.refreshing
    }
}
