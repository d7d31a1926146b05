pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The home, movies or series tab: the bar, the banner, home's channels, a tab's category
// chips, home's strips to continue, picks and the profile's list, then one row of posters per
// visible category, built as it scrolls into view. Pulling down at the top loads everything afresh.
FocusScope {
    id: tab

    // -1 home, 1 movies, 2 series.
    property int kind: -1
    readonly property real heroHeight: Tv.tvMode ? Math.max(340, Math.min(520, 0.6 * height)) : Math.max(380, Math.min(560, 0.58 * height))

    objectName: "browseTab"
    Component.onCompleted: tabState.start(tab)

    BrowseTabState {
        id: tabState

        objectName: "browseState"
        appState: AppScope.state
        kind: tab.kind
    }

    Column {
        objectName: "browseLoading"
        width: tab.width
        visible: tabState.loading
        clip: true

        Item {
            width: 1
            height: Math.max(320, Math.min(480, 0.5 * tab.height))
        }

        SkeletonStrip {
            tileWidth: 128
            tileHeight: 192
            count: 6
            radius: 12
        }

        SkeletonStrip {
            tileWidth: 128
            tileHeight: 192
            count: 6
            radius: 12
        }
    }

    ErrorRetry {
        objectName: "browseFailed"
        anchors.fill: parent
        visible: tabState.failed && !tabState.loading
        message: qsTr("loading_error")
        label: qsTr("retry")
        onRetry: tabState.reload()
    }

    BrowseEmpty {
        anchors.fill: parent
        visible: tabState.empty && !tabState.loading
        browse: tabState
    }

    TvListView {
        id: list

        objectName: "browseList"
        anchors.fill: parent
        visible: !tabState.loading && !tabState.failed && !tabState.empty
        // The head of the tab sits in the margin above the category rows and scrolls with them.
        topMargin: head.height
        bottomMargin: 24
        model: tabState.rows
        // On a television the rows this far below the screen are built too, so that the focus
        // can move into them.
        cacheBuffer: Tv.tvMode ? 1600 : 320
        onDragEnded: {
            if (contentY < -topMargin - 80)
                tabState.refresh();
        }

        delegate: BrowseCategoryRow {
            width: list.width
            browse: tabState
        }

        Column {
            id: head

            // Placed just above the first row by HeadPlace.
            parent: list.contentItem
            width: list.width

            BrowseTopBar {
                width: parent.width
                browse: tabState
            }

            Item {
                // Other entries make a new banner, with its first page, timers and clip.
                property string identity: tabState.bannerIdentity

                width: parent.width
                height: identity !== "" ? tab.heroHeight : 0
                visible: identity !== ""

                Repeater {
                    model: parent.identity !== "" ? [parent.identity] : []

                    BrowseHero {
                        width: tab.width
                        height: tab.heroHeight
                        entries: tabState.banner
                        home: tabState.home
                    }
                }
            }

            BrowseChannels {
                width: parent.width
                browse: tabState
            }

            Flickable {
                objectName: "browseChips"
                width: parent.width
                height: 52
                visible: !tabState.home && tabState.rows.count > 0
                contentWidth: chips.width + 32
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                Row {
                    id: chips

                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Repeater {
                        model: tabState.home ? null : tabState.rows

                        Chip {
                            required property int index
                            required property string title

                            objectName: "categoryChip" + index
                            checkable: false
                            text: title
                            onClicked: tabState.openCategory(index)
                        }
                    }
                }
            }

            BrowseStrip {
                width: parent.width
                shown: tabState.home
                title: qsTr("continue")
                posters: tabState.continueWatching
                namePrefix: "continueCard"
                onTapped: index => tabState.openContinue(index)
            }

            BrowseStrip {
                width: parent.width
                shown: tabState.home
                title: tabState.picksHeading
                posters: tabState.picks
                namePrefix: "pickCard"
                onTapped: index => tabState.openPick(index)
            }

            BrowseStrip {
                width: parent.width
                title: qsTr("my_list")
                posters: tabState.myList
                namePrefix: "myListCard"
                onTapped: index => tabState.openFavourite(index)
            }
        }
    }

    HeadPlace {
        view: list
        head: head
    }

    ProgressRing {
        objectName: "browseRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: 28
        height: 28
        stroke: 3
        visible: tabState.refreshing
    }
}
