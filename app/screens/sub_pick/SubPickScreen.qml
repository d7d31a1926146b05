pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Which line to watch with, when the account has more than one usable line: one card per
// line; choosing one leads on to the profile chooser.
Rectangle {
    id: screen

    objectName: "subPickScreen"
    color: Theme.page

    SubPickController {
        id: picker

        objectName: "subPickController"
        appState: AppScope.state
    }

    BrandMark {
        x: 24
        y: 20
        size: 34
        wordmark: true
    }

    Flickable {
        id: scroller

        objectName: "subPickScroller"
        y: 20 + 34 + 16
        width: parent.width
        height: parent.height - y
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: (scroller.width - width) / 2
            y: 24
            width: Math.min(560, scroller.width - 48)
            spacing: 12

            Text {
                width: parent.width
                text: qsTr("pick_sub")
                color: "white"
                font: Brand.head(32)
                lineHeight: Brand.headLineHeight
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                text: qsTr("pick_sub_lead")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Item {
                width: 1
                height: 8
            }

            Repeater {
                model: picker.lines

                LineCardButton {
                    required property int index

                    objectName: "lineCard" + index
                    width: column.width
                    autofocus: index === 0
                    onTap: picker.pick(index)
                }
            }
        }
    }
}
