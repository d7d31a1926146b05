pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The search over the line's movies, series and live channels: the field in the top bar, a
// gold line under it while the catalogue is being indexed, and the hits as posters.
Rectangle {
    id: screen

    objectName: "searchScreen"
    color: Theme.page

    SearchScreenState {
        id: search

        objectName: "searchState"
        appState: AppScope.state
    }

    BackBar {
        id: bar

        name: "search"
        width: screen.width
        color: Theme.bar

        TvField {
            id: fieldBox

            anchors.left: bar.backButton.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            height: 48

            InputField {
                id: field

                objectName: "searchField"
                width: fieldBox.width
                implicitHeight: 48
                topPadding: 12
                bottomPadding: 12
                iconName: "search"
                placeholderText: qsTr("search_hint")
                readOnly: fieldBox.readOnly
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySearch
                background: null
                onTextChanged: search.type(text)
                TvFirstFocus.first: true
            }
        }

        Rectangle {
            objectName: "searchIndexing"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            visible: search.indexing
            color: "transparent"
            clip: true

            Rectangle {
                id: runner

                width: parent.width / 3
                height: parent.height
                color: Theme.gold

                NumberAnimation on x {
                    from: -runner.width
                    to: bar.width
                    duration: 1200
                    loops: Animation.Infinite
                    running: search.indexing
                }
            }
        }
    }

    PosterGrid {
        objectName: "searchResults"
        y: bar.height
        width: screen.width
        height: screen.height - y
        visible: search.searching && titles.count > 0
        focusFirst: false
        titles: search.results
        onPressed: row => search.press(row)
    }

    PlainText {
        objectName: "searchEmpty"
        anchors.horizontalCenter: parent.horizontalCenter
        y: bar.height + 48
        visible: search.searching && search.results.count === 0
        text: search.indexing ? "…" : qsTr("no_results")
        color: Theme.grey
        font.pixelSize: 15
    }
}
