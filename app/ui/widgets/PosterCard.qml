import QtQuick
import ZeltoTV

// A focusable poster tile of a movie or series: the picture (or the title's first character)
// in a 2 : 3 frame with the rating and the progress over it, the title and the badge or the
// year below. The texts come from an ItemListModel's roles; progress (0 to 1) is -1 and the
// others are "" when there is none.
Item {
    id: card

    required property string title
    required property string monogram
    required property string year
    required property string ratingText
    required property string icon
    required property real progress
    required property string badge
    readonly property bool focused: activeFocus

    signal tap

    function activate() {
        card.tap();
    }

    implicitWidth: 128
    implicitHeight: poster.height + 6 + titleLabel.implicitHeight + (below.visible ? below.implicitHeight : 0)
    activeFocusOnTab: true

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
            color: Theme.posterGlow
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
            text: card.monogram
            color: Theme.monogram
            font.family: Theme.font
            font.pixelSize: 34
            font.weight: Font.Black
        }

        // Over the monogram, which shows while the picture loads or when it fails.
        NetImage {
            objectName: "posterImage"
            anchors.fill: parent
            url: card.icon
            fallback: null
            decodeAtSize: true
        }

        RoundedCorners {
            anchors.fill: parent
            radius: 12
        }

        Rectangle {
            objectName: "posterRating"
            x: 6
            y: 6
            visible: card.ratingText !== ""
            width: ratingLabel.implicitWidth + 12
            height: ratingLabel.implicitHeight + 4
            radius: 6
            color: Theme.ratingBadge

            Text {
                id: ratingLabel

                anchors.centerIn: parent
                text: "★ " + card.ratingText
                color: Theme.ratingStar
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
            visible: card.progress >= 0
            color: Theme.progressTrack

            Rectangle {
                objectName: "posterProgressFill"
                width: parent.width * Math.min(1, card.progress)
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
        id: titleLabel

        objectName: "posterTitle"
        y: poster.height + 6
        width: card.width
        text: card.title
        color: card.focused ? Theme.gold : "white"
        font.pixelSize: 13
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    PlainText {
        id: below

        objectName: "posterBelow"
        anchors.top: titleLabel.bottom
        width: card.width
        visible: text !== ""
        text: card.badge !== "" ? card.badge : card.year
        color: card.badge !== "" ? Theme.gold : Theme.grey
        font.pixelSize: 11
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
