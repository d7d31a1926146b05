pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Stands in for a tab whose screen has not landed yet: a heading and two rows of focusable
// tiles, so that moving between the rail and the content works.
Flickable {
    id: page

    property int index: 0
    property string title

    objectName: "tabPage" + index
    contentHeight: column.height + 48
    clip: true

    Column {
        id: column

        x: 24
        y: 24
        spacing: 16

        PlainText {
            text: page.title
            font: Brand.head(26)
        }

        Repeater {
            model: 2

            Flickable {
                id: row

                required property int index

                width: page.width - 48
                height: 120
                contentWidth: tiles.width
                clip: true

                Row {
                    id: tiles

                    spacing: 16

                    Repeater {
                        model: 8

                        FocusRing {
                            required property int index

                            objectName: "tab" + page.index + "_tile" + row.index + "_" + index
                            width: 180
                            height: 110
                            radius: 16
                            focusScale: 1.08

                            Rectangle {
                                anchors.fill: parent
                                radius: 16
                                color: Theme.field
                            }
                        }
                    }
                }
            }
        }
    }
}
