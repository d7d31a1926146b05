pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The detail screen of a movie or series: the backdrop slowly zooming out once, the kind,
// title, rating and facts, play (which resumes), the favourite and trailer buttons, the
// viewer's progress, the plot with director and cast and, for a series, the season chips and
// episode cards. It fades in while sliding up into place.
FocusScope {
    id: page

    required property DetailScreenState detail
    readonly property real margin: width >= 1000 ? 48 : 18
    readonly property real contentWidth: width - 2 * margin

    objectName: "detailScreen"
    Component.onCompleted: {
        page.detail.start(page);
        enter.start();
    }

    BackHandler {
        onBack: Navigator.pop()
    }

    ParallelAnimation {
        id: enter

        NumberAnimation {
            target: body
            property: "opacity"
            from: 0
            to: 1
            duration: 320
            easing.type: Easing.OutCubic
        }

        NumberAnimation {
            target: body
            property: "y"
            from: 0.03 * page.height
            to: 0
            duration: 320
            easing.type: Easing.OutCubic
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    Item {
        id: body

        objectName: "detailBody"
        width: page.width
        height: page.height

        Item {
            width: parent.width
            height: 0.72 * page.height
            clip: true

            NetImage {
                id: backdrop

                objectName: "detailBackdrop"
                anchors.fill: parent
                url: page.detail.backdrop
                decodeAtSize: true
                transformOrigin: Item.Center

                NumberAnimation on scale {
                    from: 1.14
                    to: 1.04
                    duration: 22000
                    easing.type: Easing.OutQuad
                }
            }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#4D0A0B0D"
                    }
                    GradientStop {
                        position: 1
                        color: Theme.page
                    }
                }
            }
        }

        Flickable {
            id: scroller

            objectName: "detailScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: content.y + content.height + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: content

                x: page.margin
                y: 0.28 * page.height
                width: page.contentWidth
                spacing: 14

                Rectangle {
                    width: kind.implicitWidth + 16
                    height: kind.implicitHeight + 6
                    radius: 6
                    color: Theme.gold

                    Text {
                        id: kind

                        objectName: "detailKind"
                        anchors.centerIn: parent
                        text: page.detail.kindLabel
                        color: Theme.ink
                        font.family: Theme.font
                        font.pixelSize: 12
                        font.weight: Font.Black
                        font.letterSpacing: 1
                    }
                }

                PlainText {
                    objectName: "detailTitle"
                    width: parent.width
                    text: page.detail.title
                    font: Brand.head(page.width >= 1000 ? 48 : 34)
                    lineHeight: Brand.headLineHeight
                    wrapMode: Text.WordWrap
                }

                DetailFacts {
                    width: parent.width
                    detail: page.detail
                }

                Row {
                    id: buttons

                    width: page.width >= 1000 ? Math.min(640, parent.width) : parent.width
                    spacing: 10

                    FilledButton {
                        id: play

                        objectName: "detailPlay"
                        width: buttons.width - favourite.width - (trailer.visible ? trailer.width + buttons.spacing : 0) - buttons.spacing
                        text: page.detail.playLabel
                        iconName: page.detail.refreshing ? "" : "play"
                        busy: page.detail.refreshing
                        enabled: page.detail.playEnabled || page.detail.refreshing
                        TvFirstFocus.first: Tv.tvMode
                        onClicked: {
                            if (page.detail.playEnabled)
                                page.detail.play();
                        }
                    }

                    IconButton {
                        id: favourite

                        objectName: "detailFavourite"
                        iconName: page.detail.favourite ? "check" : "add"
                        onClicked: page.detail.toggleFavourite()

                        contentItem: Icon {
                            name: favourite.iconName
                            size: 24
                            color: favourite.activeFocus ? Theme.ink : page.detail.favourite ? Theme.gold : "white"
                        }

                        background: Rectangle {
                            radius: width / 2
                            color: favourite.activeFocus ? Theme.gold : "#26FFFFFF"
                        }
                    }

                    IconButton {
                        id: trailer

                        objectName: "detailTrailer"
                        visible: page.detail.hasTrailer
                        iconName: "video"
                        onClicked: page.detail.openTrailer()

                        background: Rectangle {
                            radius: width / 2
                            color: trailer.activeFocus ? Theme.gold : "#26FFFFFF"
                        }
                    }
                }

                Column {
                    visible: page.detail.progress >= 0
                    width: buttons.width
                    spacing: 6

                    Rectangle {
                        objectName: "detailProgress"
                        width: parent.width
                        height: 4
                        radius: 2
                        color: Theme.progressTrack

                        Rectangle {
                            width: parent.width * Math.min(1, Math.max(0, page.detail.progress))
                            height: parent.height
                            radius: 2
                            color: Theme.gold
                        }
                    }

                    Text {
                        objectName: "detailMinutesLeft"
                        text: page.detail.minutesLeftText
                        color: Theme.grey
                        font.family: Theme.font
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                }

                ErrorRetry {
                    objectName: "detailFailed"
                    width: parent.width
                    height: 200
                    visible: page.detail.failed
                    message: qsTr("loading_error")
                    label: qsTr("retry")
                    onRetry: page.detail.retry()
                }

                ProgressRing {
                    objectName: "detailLoading"
                    width: 32
                    height: 32
                    stroke: 3
                    visible: !page.detail.loaded && !page.detail.failed
                }

                PlainText {
                    objectName: "detailPlot"
                    width: Math.min(860, parent.width)
                    visible: page.detail.loaded && text !== ""
                    text: page.detail.plot
                    color: "#E6FFFFFF"
                    font.pixelSize: 15
                    lineHeight: 1.3
                    wrapMode: Text.WordWrap
                }

                PlainText {
                    objectName: "detailCredits"
                    width: Math.min(860, parent.width)
                    visible: page.detail.loaded && text !== ""
                    text: page.detail.credits
                    color: Theme.grey
                    font.pixelSize: 13
                    wrapMode: Text.WordWrap
                }

                DetailEpisodes {
                    width: parent.width
                    visible: page.detail.hasEpisodes
                    detail: page.detail
                }
            }
        }

        IconButton {
            objectName: "detailBack"
            x: 12
            y: 12
            iconName: "arrow_back"
            onClicked: Navigator.pop()

            background: Rectangle {
                radius: width / 2
                color: parent.activeFocus ? Theme.gold : "#8C000000"
            }
        }
    }
}
