pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The shell's live tab: one list that scrolls as a whole and refreshes when pulled down, with
// the banner, the chips, the popular, recent and favourite rows and one row per category,
// built as it scrolls into view.
Item {
    id: tab

    objectName: "liveTab"

    LiveTabState {
        id: live

        objectName: "liveTabState"
        appState: AppScope.state
    }

    ErrorRetry {
        anchors.fill: parent
        objectName: "liveTabError"
        visible: live.error
        message: qsTr("loading_error")
        label: qsTr("retry")
        onRetry: live.load()
    }

    TvListView {
        id: tabList

        objectName: "liveTabList"
        anchors.fill: parent
        visible: !live.error
        // On a television the rows this far below the screen are built too, so that the focus
        // can move into them.
        cacheBuffer: Tv.tvMode ? 1600 : 0
        // The head of the tab sits in the margin above the category rows and scrolls with them.
        topMargin: head.height
        bottomMargin: 24
        model: live.loaded ? live.rows : null
        onDragEnded: {
            if (contentY < -topMargin - 80)
                live.refresh();
        }

        delegate: LiveCategoryRow {
            width: tab.width
            rows: live.rows
            onMore: row => live.openCategory(row)
        }

        Column {
            id: head

            objectName: "liveTabHead"
            parent: tabList.contentItem
            width: tab.width

            // The bar's tooltips are drawn over the banner below it.
            Item {
                width: parent.width
                height: 64
                z: 1

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("live")
                    color: "white"
                    font: Brand.head(26)
                }

                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter

                    IconButton {
                        objectName: "liveSearch"
                        iconName: "search"
                        tooltip: qsTr("search")
                        onClicked: live.openAll()
                    }

                    IconButton {
                        objectName: "liveEditCategories"
                        iconName: "tune"
                        tooltip: qsTr("edit_categories")
                        onClicked: live.editCategories()
                    }
                }
            }

            SkeletonStrip {
                visible: !live.loaded
                width: parent.width
            }

            LiveHero {
                width: parent.width
                height: Math.max(300, Math.min(440, tab.height * 0.44))
                visible: live.loaded && live.hero.channels.count > 0
                hero: live.hero
            }

            TvListView {
                id: chips

                objectName: "liveChips"
                visible: live.loaded && !live.empty
                width: parent.width
                height: 52
                orientation: ListView.Horizontal
                // The chips of all channels and of the favourites come first, in the margin.
                leftMargin: 16 + leadChips.width + 8
                rightMargin: 16
                spacing: 8
                clip: true
                model: live.rows

                Row {
                    id: leadChips

                    parent: chips.contentItem
                    x: -width - 8
                    spacing: 8
                    height: chips.height

                    Chip {
                        objectName: "liveChipAll"
                        anchors.verticalCenter: parent.verticalCenter
                        checkable: false
                        text: qsTr("all_channels")
                        onClicked: live.openAll()
                    }

                    Chip {
                        objectName: "liveChipFavourites"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: live.favourites.count > 0
                        checkable: false
                        text: "★ " + qsTr("my_list")
                        onClicked: live.openFavourites()
                    }
                }

                delegate: Item {
                    id: chip

                    required property int index
                    required property string title

                    width: button.implicitWidth
                    height: chips.height

                    Chip {
                        id: button

                        objectName: "liveChip" + chip.index
                        anchors.verticalCenter: parent.verticalCenter
                        checkable: false
                        text: chip.title
                        onClicked: live.openCategory(chip.index)
                    }
                }
            }

            SectionTitle {
                visible: live.top.count > 0
                width: parent.width
                title: qsTr("popular_channels")
                hasMore: true
                moreLabel: qsTr("all")
                moreName: "popularMore"
                onMore: live.openTop()
            }

            ChannelStrip {
                visible: live.top.count > 0
                width: parent.width
                channels: live.top
                namePrefix: "popularTile"
            }

            SectionTitle {
                visible: live.recent.count > 0
                width: parent.width
                title: qsTr("recent_channels")
            }

            ChannelStrip {
                visible: live.recent.count > 0
                width: parent.width
                channels: live.recent
                namePrefix: "recentTile"
            }

            SectionTitle {
                visible: live.favourites.count > 0
                width: parent.width
                title: qsTr("fav_channels")
                hasMore: true
                moreLabel: qsTr("all")
                moreName: "favouritesMore"
                onMore: live.openFavourites()
            }

            ChannelStrip {
                visible: live.favourites.count > 0
                width: parent.width
                channels: live.favourites
                namePrefix: "favouriteTile"
            }
        }
    }

    HeadPlace {
        view: tabList
        head: head
    }

    // A line without live channels says so under the bar, as the movie and series tabs do.
    Column {
        objectName: "liveEmpty"
        anchors.centerIn: parent
        width: Math.min(480, tab.width - 48)
        visible: live.empty && !live.error
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "live"
            size: 56
            color: Theme.grey
        }

        Text {
            objectName: "liveEmptyText"
            width: parent.width
            text: qsTr("no_live_line")
            color: "white"
            font.family: Theme.font
            font.pixelSize: 17
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    ProgressRing {
        objectName: "liveRefreshing"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        width: 28
        height: 28
        stroke: 3
        visible: live.refreshing
    }
}
