pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Who is watching: one tile per profile and one to add a profile, with the way back to the
// line picker, manage mode (a tile opens the profile editor) and the note on shared screens.
Rectangle {
    id: screen

    readonly property real tileSize: chooser.tileSize(width)
    readonly property int tileCount: chooser.profileCount + (chooser.canAdd ? 1 : 0)
    readonly property int perRow: Math.max(1, Math.floor((tiles.width + 20) / (tileSize + 20)))
    readonly property real tileHeight: addTile.height

    // Tiles go in centred rows, 20 apart side by side and 22 apart row from row.
    function tileX(index) {
        const row = Math.floor(index / perRow);
        const inRow = Math.min(perRow, tileCount - row * perRow);
        const rowWidth = inRow * tileSize + (inRow - 1) * 20;
        return (tiles.width - rowWidth) / 2 + (index % perRow) * (tileSize + 20);
    }

    function tileY(index) {
        return Math.floor(index / perRow) * (tileHeight + 22);
    }

    objectName: "profilesScreen"
    color: Theme.page

    ProfilesController {
        id: chooser

        objectName: "profilesController"
        appState: AppScope.state
        pinDialog: pinDialog
        editor: editorPage
    }

    Item {
        id: bar

        width: parent.width
        height: 74

        BrandMark {
            x: 24
            anchors.verticalCenter: parent.verticalCenter
            size: 34
            wordmark: true
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            TextButton {
                objectName: "changeSubButton"
                visible: chooser.severalLines
                leadingIcon: "swap"
                text: qsTr("change_sub")
                onClicked: chooser.changeSub()
            }

            TextButton {
                objectName: "manageButton"
                visible: chooser.profileCount > 0
                leadingIcon: chooser.manage ? "check" : "edit"
                text: chooser.manage ? qsTr("done") : qsTr("manage_profiles")
                onClicked: chooser.manage = !chooser.manage
            }
        }
    }

    ProgressRing {
        objectName: "profilesLoading"
        anchors.centerIn: parent
        width: 36
        height: 36
        stroke: 3
        visible: !chooser.loaded && !chooser.loadFailed
    }

    TextButton {
        objectName: "retryButton"
        anchors.centerIn: parent
        visible: !chooser.loaded && chooser.loadFailed
        text: qsTr("retry")
        onClicked: chooser.reload()
    }

    Flickable {
        id: scroller

        objectName: "profilesScroller"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
        visible: chooser.loaded
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * 24)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: 16
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            width: scroller.width - 32
            spacing: 12

            Text {
                objectName: "profilesHeading"
                width: parent.width
                text: chooser.manage ? qsTr("manage_profiles") : qsTr("who_watching")
                color: "white"
                font: Brand.head(34)
                lineHeight: Brand.headLineHeight
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Text {
                width: parent.width
                text: chooser.manage ? qsTr("tap_to_edit") : qsTr("profiles_lead")
                color: Theme.grey
                font.family: Theme.font
                font.pixelSize: 15
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }

            Item {
                width: 1
                height: 16
            }

            Item {
                id: tiles

                objectName: "profileTiles"
                width: parent.width
                height: screen.tileY(screen.tileCount - 1) + screen.tileHeight
                opacity: chooser.busy ? 0.5 : 1

                Behavior on opacity {
                    NumberAnimation {
                        duration: 200
                    }
                }

                Repeater {
                    model: chooser.profiles

                    ProfileTile {
                        required property int index
                        required property string name
                        required property string avatar
                        required property bool locked
                        required property bool kids
                        required property string lineLabel

                        objectName: "profileTile" + index
                        x: screen.tileX(index)
                        y: screen.tileY(index)
                        size: screen.tileSize
                        profileName: name
                        picture: avatar
                        lockedProfile: locked
                        note: locked ? qsTr("locked") : kids ? qsTr("kids") : lineLabel
                        manage: chooser.manage
                        autofocus: Tv.tvMode && index === 0
                        onTap: chooser.open(index)
                    }
                }

                ProfileTile {
                    id: addTile

                    objectName: "addProfileTile"
                    x: screen.tileX(chooser.profileCount)
                    y: screen.tileY(chooser.profileCount)
                    visible: chooser.canAdd
                    size: screen.tileSize
                    addTile: true
                    profileName: qsTr("add_profile")
                    note: chooser.profileCount + "/" + chooser.maxProfiles
                    onTap: chooser.add()
                }
            }

            Item {
                width: 1
                height: 20
            }

            ScreensNote {
                objectName: "screensNote"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(520, parent.width)
                screens: chooser.screens
            }
        }
    }

    Component {
        id: pinDialog

        PinDialog {}
    }

    Component {
        id: editorPage

        ProfileEditor {}
    }
}
