import QtQuick
import ZeltoTV

// The app's root view: the television canvas outermost, inside it the update gate, inside
// that the maintenance gate around the navigator, whose home page is the root router; the
// notice area floats above.
FocusScope {
    objectName: "zeltoApp"
    anchors.fill: parent
    focus: true

    Rectangle {
        anchors.fill: parent
        color: Theme.page
    }

    TvCanvas {
        anchors.fill: parent
        focus: true

        UpdateGateView {
            anchors.fill: parent
            focus: true

            MaintenanceGate {
                anchors.fill: parent
                focus: true
            }
        }

        NoticeBar {}
    }
}
