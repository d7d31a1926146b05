import QtQuick
import ZeltoTV

// The browse tab's bar: the brand on home or the tab's title, then search, settings, on a
// movie or series tab the category editor, the account, and the entered profile's picture,
// which leaves the profile. Its tooltips are drawn over the banner below it.
Item {
    id: bar

    property BrowseTabState browse

    implicitHeight: 64
    z: 1

    BrandMark {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.browse.home
        size: 30
        wordmark: true
    }

    Text {
        objectName: "browseTitle"
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        visible: !bar.browse.home
        text: bar.browse.kind === 1 ? qsTr("movies") : qsTr("series")
        color: "white"
        font: Brand.head(28, Font.Black)
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        IconButton {
            objectName: "browseSearch"
            iconName: "search"
            tooltip: qsTr("search")
            onClicked: bar.browse.openSearch()
        }

        IconButton {
            objectName: "browseSettings"
            iconName: "tune"
            tooltip: qsTr("settings")
            onClicked: bar.browse.openSettings()
        }

        IconButton {
            objectName: "browseEditCategories"
            visible: !bar.browse.home
            iconName: "category"
            tooltip: qsTr("edit_categories")
            onClicked: bar.browse.editCategories()
        }

        IconButton {
            objectName: "browseAccount"
            iconName: "person"
            tooltip: qsTr("account")
            onClicked: bar.browse.goTab(4)
        }

        FocusRing {
            id: switchProfile

            objectName: "browseSwitchProfile"
            visible: bar.browse.hasProfile
            // Its glow reaches 12 beyond it: room for that within the bar's 64.
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 10
            onTap: bar.browse.leaveProfile()

            ProfileAvatar {
                anchors.centerIn: parent
                size: 32
                url: bar.browse.avatar
            }

            MouseArea {
                id: avatarHover

                anchors.fill: parent
                hoverEnabled: true
                onClicked: bar.browse.leaveProfile()
            }

            Tooltip {
                objectName: "browseSwitchProfileTooltip"
                text: qsTr("switch_profile")
                shown: avatarHover.containsMouse || switchProfile.activeFocus
            }
        }
    }
}
