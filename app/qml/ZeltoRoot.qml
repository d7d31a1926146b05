import QtQuick
import ZeltoTV

// Root view of the app: the television canvas around the navigator and the notice area. The
// router takes the home page's place when the application state lands.
FocusScope {
    objectName: "zeltoRoot"
    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    TvCanvas {
        anchors.fill: parent
        focus: true

        NavigatorView {
            anchors.fill: parent
            focus: true
            initialPage: home
        }

        NoticeBar {}
    }

    Component {
        id: home

        Item {
            BrandMark {
                anchors.centerIn: parent
                size: 64
                wordmark: true
                tagline: true
            }
        }
    }
}
