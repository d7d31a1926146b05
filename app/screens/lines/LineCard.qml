import QtQuick
import ZeltoTV

// The card of a line in the account tab, a service subscription or a line of the viewer's own:
// its border is gold while the line is the one in use. A line put in use while the keys are
// among the cards of its list hands them to keysTo on its card: the switch hides the button that
// had them, and the control nearest to it is often another card's button that would switch lines
// again.
Rectangle {
    id: card

    required property bool current
    // The cards' list, and what takes the keys in this card.
    required property Item list
    required property Item keysTo

    function keysInTheList(): bool {
        for (let item = list.Window.activeFocusItem; item; item = item.parent) {
            if (item === list)
                return true;
        }
        return false;
    }

    radius: 14
    color: Theme.field
    border.width: 1
    border.color: current ? Theme.gold : Theme.line
    // The control may show only with the line in use: it holds the keys before it shows.
    onCurrentChanged: {
        if (current && keysInTheList())
            keysTo.forceActiveFocus();
    }
}
