pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Which categories of each kind the profile sees: a chip per kind, then the kind's categories
// with a switch each, under a header that counts those shown.
Rectangle {
    id: screen

    property int kind: 1

    objectName: "categoryEditorScreen"
    color: Theme.page

    CategoryEditorState {
        id: editor

        objectName: "categoryEditorState"
        appState: AppScope.state
        kind: screen.kind
    }

    BackBar {
        id: bar

        name: "categoryEditor"
        width: screen.width
        title: qsTr("edit_categories")
    }

    Item {
        id: body

        x: (screen.width - width) / 2
        y: bar.height
        width: Math.min(860, screen.width - 32)
        height: screen.height - y

        Row {
            id: chips

            y: 8
            spacing: 8

            Repeater {
                model: [
                    {
                        "kind": 0,
                        "label": "live",
                        "name": "Live"
                    },
                    {
                        "kind": 1,
                        "label": "movies",
                        "name": "Movies"
                    },
                    {
                        "kind": 2,
                        "label": "series",
                        "name": "Series"
                    }
                ]

                Chip {
                    id: chip

                    required property var modelData

                    objectName: "categoryEditorChip" + modelData.name
                    text: qsTr(modelData.label)
                    checked: editor.shownKind === modelData.kind
                    onClicked: editor.choose(modelData.kind)
                    TvFirstFocus.first: Tv.tvMode && checked
                }
            }
        }

        PlainText {
            id: hint

            objectName: "categoryEditorHint"
            y: chips.y + chips.height + 14
            width: body.width
            text: qsTr("edit_categories_hint")
            color: Theme.grey
            font.pixelSize: 14
            wrapMode: Text.WordWrap
        }

        ProgressRing {
            objectName: "categoryEditorLoading"
            anchors.horizontalCenter: parent.horizontalCenter
            y: hint.y + hint.height + 40
            width: 32
            height: 32
            stroke: 3
            visible: editor.loading
        }

        PlainText {
            objectName: "categoryEditorNoResults"
            anchors.horizontalCenter: parent.horizontalCenter
            y: hint.y + hint.height + 40
            visible: !editor.loading && editor.total === 0
            text: qsTr("no_results")
            color: Theme.grey
            font.pixelSize: 15
        }

        Item {
            id: header

            y: hint.y + hint.height + 12
            width: body.width
            height: 52
            visible: !editor.loading && editor.total > 0

            Text {
                objectName: "categoryEditorCount"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("cats_shown").replace("{a}", editor.shownCount).replace("{b}", editor.total)
                color: "white"
                font.family: Theme.font
                font.pixelSize: 15
                font.weight: Font.Bold
            }

            TextButton {
                objectName: "categoryEditorShowAll"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: editor.anyHidden
                text: qsTr("show_all")
                onClicked: editor.showAll()
            }
        }

        TvListView {
            id: rows

            objectName: "categoryEditorRows"
            y: header.y + header.height
            width: body.width
            height: body.height - y
            visible: header.visible
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: editor.categories

            delegate: CategorySwitchTile {
                width: rows.width
                onToggled: shown => editor.setShown(index, shown)
            }
        }
    }
}
