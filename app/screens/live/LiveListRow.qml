import QtQuick
import ZeltoTV

// One channel of the live list: logo, name with the live dot, what runs now and the star. A
// press plays it within the listed channels, a long press opens its sheet; a gold border shows
// while the focus is on the row or its star.
TvPress {
    id: row

    required property int index
    required property string name
    required property string monogram
    required property string icon
    required property bool live
    required property bool favourite
    required property string nowTitle
    property ChannelListModel channels
    // The row is its page's first focus.
    property bool first: false

    onPress: channels.play(index, row)
    onLongPress: channels.openSheet(index, row)
    Component.onCompleted: channels.loadGuide(index)

    Item {
        width: row.width
        height: body.height + 4

        Item {
            id: body

            readonly property bool focusInside: activeFocus || star.activeFocus

            function activate() {
                row.channels.play(row.index, row);
            }

            objectName: "channelRow" + row.index
            x: 12
            y: 2
            width: row.width - 24
            height: 74
            activeFocusOnTab: true
            TvFirstFocus.first: row.first

            SoftGlow {
                anchors.fill: parent
                cornerRadius: 14
                blur: 14
                color: "#40FFC21A"
                opacity: body.focusInside ? 1 : 0

                Behavior on opacity {
                    NumberAnimation {
                        duration: 130
                    }
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: 14
                color: body.focusInside ? "#0FFFFFFF" : "transparent"
                border.width: 2.5
                border.color: body.focusInside ? Theme.gold : "transparent"

                Behavior on border.color {
                    ColorAnimation {
                        duration: 130
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.channels.play(row.index, row)
                onPressAndHold: row.channels.openSheet(row.index, row)
            }

            Item {
                id: logo

                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 58
                height: 58

                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: Theme.field
                }

                PlainText {
                    anchors.centerIn: parent
                    visible: !logoImage.ready
                    text: row.monogram
                    color: Theme.grey
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }

                NetImage {
                    id: logoImage

                    anchors.fill: parent
                    anchors.margins: 7
                    url: row.icon
                    fit: Image.PreserveAspectFit
                    fallback: null
                }
            }

            Column {
                anchors.left: logo.right
                anchors.leftMargin: 14
                anchors.right: star.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Row {
                    width: parent.width
                    spacing: 8

                    PlainText {
                        id: title

                        objectName: "channelRowName" + row.index
                        width: Math.min(implicitWidth, parent.width - (dot.visible ? 14 : 0))
                        text: row.name
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }

                    Rectangle {
                        id: dot

                        anchors.verticalCenter: title.verticalCenter
                        visible: row.live
                        width: 6
                        height: 6
                        radius: 3
                        color: Theme.live
                    }
                }

                PlainText {
                    objectName: "channelRowNow" + row.index
                    visible: row.nowTitle !== ""
                    width: parent.width
                    text: qsTr("now") + ": " + row.nowTitle
                    color: Theme.grey
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            IconButton {
                id: star

                objectName: "channelRowStar" + row.index
                anchors.right: parent.right
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                contentItem: Icon {
                    name: row.favourite ? "star" : "star_outline"
                    color: star.activeFocus ? Theme.ink : row.favourite ? Theme.gold : Theme.grey
                }
                onClicked: row.channels.toggleFavourite(row.index)
            }
        }
    }
}
