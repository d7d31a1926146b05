import QtQuick
import ZeltoTV

// Lays the update card over the whole app while a newer release is offered: a page of its own
// over the app, whose update button is its first focus. The guarded view stays in the tree, so
// open screens keep their state, but is disabled meanwhile, and gets the keys back when the card
// goes. The buttons hide while a download runs: the card holds the keys meanwhile (OK on a hidden
// button would start another), and the update button takes them again when it shows.
FocusScope {
    id: gate

    default property alias content: guarded.data

    UpdateGate {
        id: logic

        objectName: "updateGate"
    }

    FocusScope {
        id: guarded

        anchors.fill: parent
        focus: !logic.shown
        enabled: !logic.shown
    }

    TvScope {
        id: layer

        objectName: "updateLayer"
        page: true
        anchors.fill: parent
        visible: logic.shown
        focus: logic.shown
        Keys.onPressed: event => {
            const answer = logic.keyDown(event.key, Window.activeFocusItem !== layer);
            if (answer === UpdateGate.FocusUpdate && card.updateButton.visible)
                card.updateButton.forceActiveFocus();
            event.accepted = answer !== UpdateGate.Pass;
        }

        Rectangle {
            anchors.fill: parent
            color: "#CC000000"
        }

        // Clicks beside the card do not reach the app below.
        MouseArea {
            anchors.fill: parent
        }

        UpdateCard {
            id: card

            anchors.centerIn: parent
            width: Math.min(420, parent.width - 2 * 20)
            logic: logic
        }
    }
}
