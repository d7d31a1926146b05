pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// Every title of one category as posters, with a filter over their names.
Rectangle {
    id: screen

    property int kind: 1
    property string categoryId
    property string categoryTitle

    objectName: "categoryGridScreen"
    color: Theme.page

    CategoryGridState {
        id: grid

        objectName: "categoryGridState"
        appState: AppScope.state
        kind: screen.kind
        categoryId: screen.categoryId
    }

    BackBar {
        id: bar

        name: "categoryGrid"
        width: screen.width
        title: screen.categoryTitle
    }

    ErrorRetry {
        objectName: "categoryGridError"
        anchors.fill: parent
        anchors.topMargin: bar.height
        visible: grid.failed
        message: qsTr("loading_error")
        label: qsTr("retry")
        onRetry: grid.load()
    }

    ProgressRing {
        objectName: "categoryGridLoading"
        anchors.centerIn: parent
        width: 32
        height: 32
        stroke: 3
        visible: grid.loading && !grid.failed
    }

    TvField {
        id: filterBox

        x: 16
        y: bar.height
        width: screen.width - 32
        height: 52
        visible: !grid.loading && !grid.failed

        InputField {
            objectName: "categoryGridFilter"
            width: filterBox.width
            implicitHeight: 52
            iconName: "search"
            placeholderText: qsTr("search")
            readOnly: filterBox.readOnly
            onTextChanged: grid.setQuery(text)
        }
    }

    PosterGrid {
        objectName: "categoryGridPosters"
        y: filterBox.y + filterBox.height
        width: screen.width
        height: screen.height - y
        visible: filterBox.visible && titles.count > 0
        titles: grid.titles
        onPressed: row => grid.press(row)
    }

    PlainText {
        objectName: "categoryGridNoResults"
        anchors.horizontalCenter: parent.horizontalCenter
        y: filterBox.y + filterBox.height + 40
        visible: filterBox.visible && grid.titles.count === 0
        text: qsTr("no_results")
        color: Theme.grey
        font.pixelSize: 15
    }
}
