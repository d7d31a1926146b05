import QtQuick
import ZeltoTV

// Lays the update card over the whole app while a newer release is offered. The guarded view
// stays in the tree, so open screens keep their state, but cannot take the focus meanwhile;
// it gets it back when the card goes.
FocusScope {
    id: gate

    default property alias content: guarded.data

    function focusCard() {
        const button = card.updateButton;
        if (button.visible) {
            button.forceActiveFocus();
        } else {
            // The layer, a focus scope, would hand the keys back to the hidden button.
            button.focus = false;
            layer.forceActiveFocus();
        }
    }

    Component.onCompleted: {
        if (logic.shown)
            Tv.autofocus(card.updateButton);
    }

    UpdateGate {
        id: logic

        objectName: "updateGate"
        onFocusWanted: gate.focusCard()
    }

    // The buttons hide while a download runs: the layer holds the keys meanwhile (OK on a hidden
    // button would start another), and the update button takes them back when it shows again.
    Connections {
        function onVisibleChanged() {
            if (layer.activeFocus || card.updateButton.activeFocus)
                gate.focusCard();
        }

        target: card.updateButton
    }

    // Nothing beneath the card takes the focus while it is shown, not even by a call.
    Connections {
        function onActiveFocusItemChanged() {
            if (logic.shown && !layer.activeFocus)
                gate.focusCard();
        }

        target: gate.Window.window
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
