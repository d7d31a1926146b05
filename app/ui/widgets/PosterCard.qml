import QtQuick
import ZeltoTV

// A focusable poster tile of a movie or series: the picture (or the title's first character)
// in a 2 : 3 frame with the rating and the progress over it, the title and the badge or the
// year below. item gives name, icon and rating as the source has them; progress (0 to 1) and
// badge may be null.
Item {
    id: card

    property var item: ({})
    property var progress: null
    property var badge: null
    property bool autofocus: false
    readonly property bool focused: activeFocus

    signal tap

    function activate() {
        card.tap();
    }

    implicitWidth: 128
    implicitHeight: poster.height + 6 + title.implicitHeight + (below.visible ? below.implicitHeight : 0)
    activeFocusOnTab: true

    Component.onCompleted: {
        if (autofocus)
            Tv.autofocus(card);
    }

    PosterLabels {
        id: labels

        name: card.item && card.item.name ? card.item.name : ""
        rating: card.item && card.item.rating ? card.item.rating : ""
    }

    Item {
        id: poster

        width: card.width
        height: card.width * 3 / 2
        scale: card.focused ? 1.08 : 1

        Behavior on scale {
            NumberAnimation {
                duration: 150
                easing.type: Easing.OutCubic
            }
        }

        SoftGlow {
            z: -1
            anchors.fill: parent
            cornerRadius: 12
            color: "#80FFC21A"
            opacity: card.focused ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: 150
                }
            }
        }

        Rectangle {
            anchors.fill: parent
            color: Theme.field
        }

        Text {
            objectName: "posterMonogram"
            anchors.centerIn: parent
            text: labels.monogram
            color: "#2EFFFFFF"
            font.family: Theme.font
            font.pixelSize: 34
            font.weight: Font.Black
        }

        // Over the monogram, which shows while the picture loads or when it fails.
        NetImage {
            objectName: "posterImage"
            anchors.fill: parent
            url: card.item && card.item.icon ? card.item.icon : ""
            fallback: null
        }

        RoundedCorners {
            anchors.fill: parent
            radius: 12
        }

        Rectangle {
            objectName: "posterRating"
            x: 6
            y: 6
            visible: labels.ratingText !== ""
            width: ratingLabel.implicitWidth + 12
            height: ratingLabel.implicitHeight + 4
            radius: 6
            color: "#B3000000"

            Text {
                id: ratingLabel

                anchors.centerIn: parent
                text: "★ " + labels.ratingText
                color: "#F5C518"
                font.family: Theme.font
                font.pixelSize: 11
                font.weight: Font.ExtraBold
            }
        }

        Rectangle {
            objectName: "posterProgress"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 6
            height: 3
            radius: 3
            visible: card.progress !== null && card.progress !== undefined
            color: "#40FFFFFF"

            Rectangle {
                objectName: "posterProgressFill"
                width: parent.width * Math.max(0, Math.min(1, card.progress || 0))
                height: parent.height
                radius: 3
                color: Theme.gold
            }
        }

        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "transparent"
            border.width: 3.5
            border.color: card.focused ? Theme.gold : "transparent"

            Behavior on border.color {
                ColorAnimation {
                    duration: 150
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.tap()
        }
    }

    PlainText {
        id: title

        objectName: "posterTitle"
        y: poster.height + 6
        width: card.width
        text: labels.title
        color: card.focused ? Theme.gold : "white"
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    PlainText {
        id: below

        objectName: "posterBelow"
        anchors.top: title.bottom
        width: card.width
        visible: text !== ""
        text: card.badge ? card.badge : labels.year
        color: card.badge ? Theme.gold : Theme.grey
        font.pixelSize: 11
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
