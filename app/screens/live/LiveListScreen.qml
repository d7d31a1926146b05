pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The page of a whole channel list: a filter over the names, one row per listed channel with
// what runs now, and the way into multi-view.
Rectangle {
    id: screen

    property LiveListState list

    objectName: "liveListScreen"
    color: Theme.page

    BackBar {
        id: bar

        name: "liveList"
        width: screen.width
        title: screen.list.title
        titleEnd: multiView.visible ? multiView.width + 16 : 8

        TextButton {
            id: multiView

            objectName: "liveListMultiView"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.list.multiViewOffered
            enabled: screen.list.multiViewEnabled
            opacity: enabled ? 1 : 0.38
            text: qsTr("multiview")
            trailingIcon: "grid"
            onClicked: screen.list.openMultiView(multiView)
        }
    }

    ErrorRetry {
        objectName: "liveListError"
        anchors.fill: parent
        anchors.topMargin: bar.height
        visible: screen.list.error
        message: qsTr("loading_error")
        label: qsTr("retry")
        onRetry: screen.list.load()
    }

    TvField {
        id: filterBox

        x: 16
        y: bar.height
        width: screen.width - 32
        height: 52
        visible: !screen.list.error

        InputField {
            objectName: "liveFilter"
            width: filterBox.width
            leftPadding: 46
            readOnly: filterBox.readOnly
            placeholderText: qsTr("search_channels")
            onTextChanged: screen.list.setQuery(text)

            Icon {
                x: 14
                anchors.verticalCenter: parent.verticalCenter
                name: "search"
                size: 20
                color: Theme.grey
            }
        }
    }

    ProgressRing {
        objectName: "liveListLoading"
        anchors.horizontalCenter: parent.horizontalCenter
        y: filterBox.y + filterBox.height + 40
        width: 32
        height: 32
        stroke: 3
        visible: !screen.list.error && screen.list.loading
    }

    PlainText {
        objectName: "liveListNoResults"
        anchors.horizontalCenter: parent.horizontalCenter
        y: filterBox.y + filterBox.height + 40
        visible: !screen.list.error && !screen.list.loading && screen.list.channels.count === 0
        text: qsTr("no_results")
        color: Theme.grey
        font.pixelSize: 15
    }

    TvListView {
        id: rows

        readonly property real glowRoom: 6

        objectName: "liveListRows"
        // The focused row's glow reaches past it: room for it above the first row and below the
        // last, the first row where it stood.
        y: filterBox.y + filterBox.height + 8 - glowRoom
        width: screen.width
        height: screen.height - y
        topMargin: glowRoom
        bottomMargin: glowRoom
        visible: !screen.list.error && !screen.list.loading
        clip: true
        model: screen.list.channels

        delegate: LiveListRow {
            width: rows.width
            channels: screen.list.channels
            // The first row takes the keys when the list first shows, so that the arrows move
            // through the channels at once.
            first: index === 0
        }
    }
}
