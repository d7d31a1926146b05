pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The account tab's block of the viewer's own lines: a header with the count and the add
// button, a note, one card per line with its state, the switch to it, edit and remove, and in
// guest mode the way to sign in and keep the lines in an account. The tab gives it its width.
Column {
    id: section

    objectName: "linesSection"
    spacing: 10

    LinesSectionState {
        id: lines

        objectName: "linesSectionState"
        appState: AppScope.state
        removeDialog: removeDialogComponent
    }

    Item {
        width: section.width
        height: addButton.implicitHeight

        Text {
            objectName: "linesTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: addButton.x - 12
            text: qsTr("lines_title") + "  " + lines.count + "/" + lines.limit
            color: "white"
            font.family: Theme.font
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }

        TextButton {
            id: addButton

            objectName: "lineAddButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            enabled: lines.canAdd
            leadingIcon: "add"
            text: qsTr("line_add")
            onClicked: Navigator.push(lineFormComponent)
        }
    }

    Text {
        objectName: "linesNote"
        width: section.width
        text: lines.guest ? qsTr("lines_guest_note") : qsTr("lines_note")
        color: Theme.grey
        font.family: Theme.font
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: lines.lines

        OwnLineCardView {
            required property int index

            objectName: "ownLine" + index
            width: section.width
            onUse: lines.use(index)
            onEdit: Navigator.push(lineFormComponent, {
                "lineId": lineId
            })
            onRemove: lines.remove(index)
        }
    }

    OutlinedButton {
        objectName: "linesSignIn"
        width: section.width
        visible: lines.guest
        iconName: "login"
        text: qsTr("lines_sign_in")
        onClicked: lines.signIn()
    }

    Component {
        id: lineFormComponent

        LineForm {}
    }

    Component {
        id: removeDialogComponent

        LineRemoveDialog {}
    }
}
