import QtQuick
import ZeltoTV

// One dialog (centred) or sheet (at the bottom) above the pages, over a dim barrier that
// closes it when clicked: a page of its own, which keeps the keys and the arrows inside while
// it is open.
TvScope {
    id: frame

    property Component content
    property var contentProperties: ({})
    property bool sheet: false

    anchors.fill: parent
    focus: true
    page: true
    opacity: 0

    Component.onCompleted: {
        content.createObject(body, contentProperties);
        opacity = 1;
        // It takes the keys as it opens, so that none reaches the page under it.
        if (!activeFocus)
            forceActiveFocus();
    }

    Behavior on opacity {
        NumberAnimation {
            duration: 150
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#8A000000"

        MouseArea {
            anchors.fill: parent
            onClicked: Navigator.pop()
        }
    }

    Rectangle {
        objectName: frame.sheet ? "sheet" : "dialog"
        x: frame.sheet ? 0 : (frame.width - width) / 2
        y: frame.sheet ? frame.height - height : (frame.height - height) / 2
        width: frame.sheet ? frame.width : Math.min(560, frame.width - 48, body.childrenRect.width + 48)
        height: Math.min(frame.height - (frame.sheet ? 48 : 96), body.childrenRect.height + 48)
        radius: 20
        color: Theme.surface

        // Takes the clicks beside the content, so that they do not reach the barrier.
        MouseArea {
            anchors.fill: parent
        }

        FocusScope {
            id: body

            anchors.fill: parent
            anchors.margins: 24
            focus: true
        }
    }
}
