import QtQuick
import ZeltoTV

// One usable line on the line picker: the live-TV mark, the line's title and details, and a
// chevron. The current line has a gold border; the focus shows a faint gold highlight.
Item {
    id: card

    // The roles of the line picker's model.
    required property string title
    required property string details
    required property bool selected
    property bool autofocus: false

    signal tap

    function activate() {
        card.tap();
    }

    implicitHeight: 76
    activeFocusOnTab: true
    TvFirstFocus.first: autofocus

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: card.activeFocus ? "#26FFC21A" : Theme.surface
        border.width: card.selected ? 1.5 : 1
        border.color: card.selected ? Theme.gold : Theme.line

        Behavior on color {
            ColorAnimation {
                duration: 140
            }
        }
    }

    Rectangle {
        id: mark

        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 44
        height: 44
        radius: 12
        color: "#1FFFC21A"

        Icon {
            anchors.centerIn: parent
            name: "live"
            color: Theme.gold
        }
    }

    Column {
        x: mark.x + mark.width + 14
        anchors.verticalCenter: parent.verticalCenter
        width: chevron.x - x - 12
        spacing: 4

        PlainText {
            objectName: "lineTitle"
            width: parent.width
            text: card.title
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            objectName: "lineDetails"
            width: parent.width
            text: card.details
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    Icon {
        id: chevron

        x: card.width - width - 16
        anchors.verticalCenter: parent.verticalCenter
        name: "chevron_right"
        color: Theme.grey
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.tap()
    }
}
