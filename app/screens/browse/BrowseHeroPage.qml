import QtQuick
import ZeltoTV
import ZeltoTV.Playback

// One page of the browse banner: the title's picture slowly zooming while the page is current,
// the preview clip over it once it draws, a dark gradient, the kind and rating pill, the title
// in capitals and the watch and details buttons, which take the banner's focus on the current
// page only.
Item {
    id: page

    required property int index
    required property int kind
    required property string upperTitle
    required property string icon
    required property string ratingText
    property HeroState hero
    property bool autofocusWatch: false
    readonly property bool current: index === hero.page
    property alias watchButton: watch
    property alias detailsButton: details

    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    NetImage {
        id: picture

        objectName: "heroPicture" + page.index
        anchors.fill: parent
        url: page.icon
        decodeAtSize: true
        transformOrigin: Item.Center

        onReadyChanged: page.syncZoom()

        // Restarts each time the page becomes the current one; other pages rest at 1. It runs
        // only while the picture shows and the banner is seen, so a banner scrolled away or
        // covered draws nothing.
        NumberAnimation {
            id: zoom

            objectName: "heroZoom" + page.index
            target: picture
            property: "scale"
            from: 1
            to: 1.09
            duration: 9000
            easing.type: Easing.OutQuad
        }
    }

    // Starts, pauses or resumes the zoom; once run through it stays until the page comes again.
    function syncZoom() {
        if (!current || !picture.ready || !hero.seen) {
            if (zoom.running && !zoom.paused)
                zoom.pause();
        } else if (zoom.paused) {
            zoom.resume();
        } else if (!zoom.running && picture.scale === 1) {
            zoom.start();
        }
    }

    onCurrentChanged: {
        zoom.stop();
        picture.scale = 1;
        syncZoom();
    }
    Component.onCompleted: syncZoom()

    Connections {
        target: page.hero

        function onSeenChanged() {
            page.syncZoom();
        }
    }

    VideoItem {
        objectName: "heroClip" + page.index
        anchors.fill: parent
        visible: page.current && page.hero.clipShown && page.hero.previewPlayer !== null
        player: page.current ? page.hero.previewPlayer : null
        enabled: false
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0.3
                color: "transparent"
            }
            GradientStop {
                position: 0.7
                color: "#990A0B0D"
            }
            GradientStop {
                position: 1
                color: Theme.page
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: page.hero.open(page.index, page)
    }

    Column {
        x: 24
        width: Math.min(640, page.width - 48)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 12

        Rectangle {
            width: pill.implicitWidth + 16
            height: pill.implicitHeight + 6
            radius: 6
            color: "#26FFC21A"
            border.width: 1
            border.color: "#80FFC21A"

            PlainText {
                id: pill

                objectName: "heroKind" + page.index
                anchors.centerIn: parent
                text: (page.kind === 1 ? page.hero.movieLabel : page.hero.showLabel) + (page.ratingText !== "" ? "  ★ " + page.ratingText : "")
                color: Theme.gold
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                font.letterSpacing: 1
            }
        }

        PlainText {
            objectName: "heroTitle" + page.index
            width: parent.width
            text: page.upperTitle
            font: Brand.head(40)
            lineHeight: Brand.headLineHeight
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Row {
            spacing: 12

            FilledButton {
                id: watch

                objectName: "heroWatch" + page.index
                text: qsTr("watch")
                iconName: "play"
                focusPolicy: page.current ? Qt.StrongFocus : Qt.NoFocus
                onClicked: page.hero.open(page.index, watch)
                // A banner built again (the service's featured titles arriving after the
                // tab's own) leaves a viewer who is on a control below it where they are.
                TvFirstFocus.first: page.autofocusWatch && page.index === 0
            }

            OutlinedButton {
                id: details

                // The button takes the width of its label.
                width: detailsLabel.advanceWidth + leftPadding + rightPadding + 2
                objectName: "heroDetails" + page.index
                text: qsTr("details")
                focusPolicy: page.current ? Qt.StrongFocus : Qt.NoFocus
                onClicked: page.hero.open(page.index, details)

                TextMetrics {
                    id: detailsLabel

                    font: details.font
                    text: details.text
                }
            }
        }
    }
}
