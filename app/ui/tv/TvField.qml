import QtQuick
import ZeltoTV

// Wraps one text field. On a television the field binds its readOnly to this readOnly: it
// stays read-only, so that the arrows move past it, until OK starts editing; a gold glow shows
// while it has the focus.
Item {
    id: root

    default property alias content: box.data
    readonly property bool readOnly: Tv.tvMode && !keys.editing

    implicitWidth: box.childrenRect.width
    implicitHeight: box.childrenRect.height

    SoftGlow {
        anchors.fill: box
        visible: Tv.tvMode
        opacity: keys.field && keys.field.activeFocus ? 1 : 0
        cornerRadius: 14
        blur: 16
        color: "#66FFC21A"

        Behavior on opacity {
            NumberAnimation {
                duration: 140
            }
        }
    }

    Item {
        id: box

        anchors.fill: parent
    }

    TvFieldKeys {
        id: keys

        field: box.children.length > 0 ? box.children[0] : null
    }
}
