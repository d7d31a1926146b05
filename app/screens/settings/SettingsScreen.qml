import QtQuick
import ZeltoTV

// The device's own settings: the home tab's switches, the player's options and the device
// kind. Every control writes its setting at once and shows what is stored.
TvScope {
    id: screen

    objectName: "settingsScreen"
    // Arrows stay on this page, whatever the page below shows.
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    SettingsScreenState {
        id: stored

        objectName: "settingsScreenState"
    }

    Item {
        id: bar

        width: parent.width
        height: 64

        IconButton {
            objectName: "settingsBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            onClicked: Navigator.pop()
        }

        Text {
            objectName: "settingsTitle"
            x: 72
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - 16
            text: qsTr("settings")
            color: "white"
            font: Brand.head(26)
            elide: Text.ElideRight
        }
    }

    Flickable {
        id: scroller

        objectName: "settingsScroller"
        y: bar.height
        width: parent.width
        height: parent.height - bar.height
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column

            x: (scroller.width - width) / 2
            y: 8
            width: Math.min(860, scroller.width - 32)
            spacing: 6

            SettingsHeading {
                text: qsTr("settings_home")
            }

            SettingsSwitchRow {
                id: previewsRow

                objectName: "previewsRow"
                switchName: "previewsSwitch"
                width: parent.width
                text: qsTr("previews")
                hint: qsTr("previews_hint")
                on: stored.previews
                onFlipped: on => stored.setPreviews(on)
                TvFirstFocus.first: true
            }

            SettingsSwitchRow {
                objectName: "previewSoundRow"
                switchName: "previewSoundSwitch"
                width: parent.width
                text: qsTr("preview_sound")
                hint: qsTr("preview_sound_hint")
                on: stored.previewSound
                onFlipped: on => stored.setPreviewSound(on)
            }

            SettingsSwitchRow {
                objectName: "channelsRowRow"
                switchName: "channelsRowSwitch"
                width: parent.width
                text: qsTr("channels_row")
                hint: qsTr("channels_row_hint")
                on: stored.channelsRow
                onFlipped: on => stored.setChannelsRow(on)
            }

            SettingsSwitchRow {
                objectName: "introRow"
                switchName: "introSwitch"
                width: parent.width
                text: qsTr("intro_opt")
                hint: qsTr("intro_opt_hint")
                on: stored.intro
                onFlipped: on => stored.setIntro(on)
            }

            SettingsHeading {
                text: qsTr("player_settings")
            }

            SettingsCard {
                width: parent.width
                height: playerSettings.implicitHeight + 2 * 16

                PlayerSettingsBody {
                    id: playerSettings

                    x: 16
                    y: 16
                    width: parent.width - 32
                }
            }

            SettingsHeading {
                text: qsTr("device_kind")
            }

            SettingsCard {
                width: parent.width
                height: deviceColumn.implicitHeight + 2 * 16

                Column {
                    id: deviceColumn

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    Text {
                        width: parent.width
                        text: qsTr("device_hint")
                        color: Theme.grey
                        font.family: Theme.font
                        font.pixelSize: 13
                        wrapMode: Text.WordWrap
                    }

                    Flow {
                        width: parent.width
                        spacing: 8

                        Chip {
                            objectName: "deviceChipAuto"
                            checkable: false
                            checked: stored.deviceKind === "auto"
                            text: qsTr("device_auto") + " · " + (Tv.tvMode ? qsTr("device_tv") : qsTr("device_phone"))
                            onClicked: stored.setDeviceKind("auto")
                        }

                        Chip {
                            objectName: "deviceChipTv"
                            checkable: false
                            checked: stored.deviceKind === "tv"
                            text: qsTr("device_tv")
                            onClicked: stored.setDeviceKind("tv")
                        }

                        Chip {
                            objectName: "deviceChipPhone"
                            checkable: false
                            checked: stored.deviceKind === "phone"
                            text: qsTr("device_phone")
                            onClicked: stored.setDeviceKind("phone")
                        }
                    }
                }
            }
        }
    }
}
