import QtQuick
import ZeltoTV

// The frame of the player's side lists: a dim layer over the picture and a full-height panel
// on the left that keeps the arrows inside and holds the list's keys. Left and Right are the
// list's own; every other key goes on to the player.
FocusScope {
    id: frame

    default property alias content: panel.data
    readonly property real panelWidth: Tv.tvMode ? 420 : 320

    signal dimTapped
    signal leftPressed
    signal rightPressed

    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        color: "#33000000"

        MouseArea {
            objectName: "sideListDim"
            anchors.fill: parent
            onClicked: frame.dimTapped()
        }
    }

    TvScope {
        id: panel

        objectName: "sidePanel"
        width: frame.panelWidth
        height: parent.height
        focus: true

        Keys.onPressed: event => {
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                event.accepted = true;
                if (event.isAutoRepeat)
                    return;
                if (event.key === Qt.Key_Left)
                    frame.leftPressed();
                else
                    frame.rightPressed();
            }
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal

                GradientStop {
                    position: 0
                    color: "#FF0B0C10"
                }
                GradientStop {
                    position: 1
                    color: "#F2111318"
                }
            }

            // Takes the taps on the panel, so that they do not reach the dim layer.
            MouseArea {
                anchors.fill: parent
            }
        }
    }
}
