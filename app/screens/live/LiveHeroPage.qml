import QtQuick
import ZeltoTV

// One page of the banner: the channel's preview (or its faint logo) under a dark gradient,
// the live badge, the name in capitals, what runs now with its progress, what comes next and
// the watch button, which holds the banner's focus on the current page only.
Item {
    id: page

    required property int index
    required property string upperName
    required property string icon
    required property string shot
    required property bool hasNow
    required property string nowTitle
    required property real nowProgress
    required property bool hasNext
    required property string nextStart
    required property string nextTitle
    property LiveHeroState hero
    readonly property bool current: index === hero.page
    property alias watchButton: watch

    Rectangle {
        anchors.fill: parent
        color: "#07080A"
    }

    NetImage {
        anchors.fill: parent
        visible: page.shot !== ""
        url: page.shot
    }

    NetImage {
        anchors.fill: parent
        anchors.margins: 70
        visible: page.shot === ""
        opacity: 0.25
        url: page.icon
        fit: Image.PreserveAspectFit
        fallback: null
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0.2
                color: "transparent"
            }
            GradientStop {
                position: 1
                color: "#F2000000"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: page.hero.play(page.index, page)
        onPressAndHold: page.hero.openSheet(page.index, page)
    }

    Column {
        x: 16
        width: page.width - 32
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        spacing: 8

        Row {
            spacing: 10

            LiveBadge {
                anchors.verticalCenter: parent.verticalCenter
            }

            NetImage {
                width: 64
                height: 40
                url: page.icon
                fit: Image.PreserveAspectFit
                fallback: null
            }
        }

        PlainText {
            objectName: "liveHeroName" + page.index
            width: parent.width
            text: page.upperName
            font: Brand.head(36)
            lineHeight: Brand.headLineHeight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        PlainText {
            objectName: "liveHeroNow" + page.index
            visible: page.hasNow
            width: parent.width
            text: page.nowTitle
            font.pixelSize: 16
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Rectangle {
            visible: page.hasNow
            width: 220
            height: 3
            radius: 2
            color: "#40FFFFFF"

            Rectangle {
                width: parent.width * page.nowProgress
                height: 3
                radius: 2
                color: Theme.gold
            }
        }

        PlainText {
            objectName: "liveHeroNext" + page.index
            visible: page.hasNext
            width: parent.width
            text: qsTr("next_up") + ": " + page.nextStart + " " + page.nextTitle
            color: Theme.grey
            font.pixelSize: 14
            elide: Text.ElideRight
        }

        TvPress {
            onPress: page.hero.play(page.index, watch)
            onLongPress: page.hero.openSheet(page.index, watch)

            WatchButton {
                id: watch

                objectName: "liveHeroWatch" + page.index
                text: qsTr("watch")
                focusPolicy: page.current ? Qt.StrongFocus : Qt.NoFocus
                onClicked: page.hero.play(page.index, watch)
            }
        }
    }
}
