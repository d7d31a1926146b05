import QtQuick
import ZeltoTV

// The content of a channel's sheet: the preview, the name with the star, what runs now and
// next, and the button that plays the channel. A downward drag closes it.
Column {
    id: content

    property ChannelSheetState sheet

    objectName: "channelSheet"
    x: (parent.width - width) / 2
    width: Math.min(560, parent.width)
    spacing: 14

    DragHandler {
        target: null
        xAxis.enabled: false
        onActiveChanged: {
            if (!active && translation.y > 60)
                Navigator.pop();
        }
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: "#40FFFFFF"
    }

    Item {
        width: content.width
        height: width * 9 / 16

        Rectangle {
            anchors.fill: parent
            color: "#050608"
        }

        NetImage {
            objectName: "sheetShot"
            anchors.fill: parent
            visible: content.sheet.shot !== ""
            url: content.sheet.shot
        }

        NetImage {
            anchors.fill: parent
            anchors.margins: 36
            visible: content.sheet.shot === ""
            url: content.sheet.icon
            fit: Image.PreserveAspectFit
            fallback: null
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.height / 2
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "transparent"
                }
                GradientStop {
                    position: 1
                    color: "#CC000000"
                }
            }
        }

        LiveBadge {
            x: 10
            y: 10
        }

        RoundedCorners {
            anchors.fill: parent
            radius: 16
            color: Theme.surface
        }
    }

    Row {
        width: content.width
        spacing: 12

        Item {
            width: 46
            height: 46

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: Theme.field
            }

            NetImage {
                anchors.fill: parent
                anchors.margins: 5
                url: content.sheet.icon
                fit: Image.PreserveAspectFit
            }
        }

        PlainText {
            objectName: "sheetName"
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 46 - 48 - 24
            text: content.sheet.name
            font: Brand.head(24)
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        IconButton {
            id: star

            objectName: "sheetStar"
            anchors.verticalCenter: parent.verticalCenter
            tooltip: qsTr("my_list")
            tooltipAbove: true
            contentItem: Icon {
                name: content.sheet.favourite ? "star" : "star_outline"
                color: star.activeFocus ? Theme.ink : content.sheet.favourite ? Theme.gold : "white"
            }
            onClicked: content.sheet.toggleFavourite()
        }
    }

    Item {
        width: content.width
        height: content.sheet.loaded ? guide.implicitHeight : 2

        Rectangle {
            objectName: "sheetGuideLoading"
            width: parent.width
            height: 2
            visible: !content.sheet.loaded
            color: "#33FFC21A"
            clip: true

            Rectangle {
                id: runner

                width: parent.width / 3
                height: 2
                color: Theme.gold

                NumberAnimation {
                    target: runner
                    property: "x"
                    from: -runner.width
                    to: content.width
                    duration: 1200
                    loops: Animation.Infinite
                    running: !content.sheet.loaded
                }
            }
        }

        Column {
            id: guide

            width: parent.width
            spacing: 6
            visible: content.sheet.loaded

            PlainText {
                objectName: "sheetNow"
                width: parent.width
                text: content.sheet.hasNow ? content.sheet.nowTitle : qsTr("live_now")
                font.pixelSize: 16
                font.weight: Font.Bold
                elide: Text.ElideRight
            }

            PlainText {
                objectName: "sheetTimes"
                visible: content.sheet.hasNow
                text: content.sheet.nowTimes
                color: Theme.grey
                font.pixelSize: 13
            }

            Rectangle {
                visible: content.sheet.hasNow
                width: parent.width
                height: 3
                radius: 2
                color: "#33FFFFFF"

                Rectangle {
                    objectName: "sheetProgress"
                    width: parent.width * content.sheet.nowProgress
                    height: 3
                    radius: 2
                    color: Theme.gold
                }
            }

            PlainText {
                visible: content.sheet.hasNow && text !== ""
                width: parent.width
                text: content.sheet.nowDescription
                color: Theme.grey
                font.pixelSize: 13
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }

            PlainText {
                objectName: "sheetNext"
                visible: content.sheet.hasNext
                width: parent.width
                text: qsTr("next_up") + ": " + content.sheet.nextStart + " " + content.sheet.nextTitle
                color: Theme.grey
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
    }

    WatchButton {
        objectName: "sheetWatch"
        width: content.width
        text: qsTr("watch_now")
        focus: true
        onClicked: content.sheet.watch()
    }
}
