import QtQuick

// Hands the keys to a control of a line's card once the line is put in use while the keys are
// among the cards of its list: the switch hides the button that had them, and the control
// nearest to it is often another card's button that would switch lines again.
QtObject {
    required property bool current
    // The cards' list, and what takes the keys in this card.
    required property Item list
    required property Item control

    function keysInTheList(): bool {
        for (let item = list.Window.activeFocusItem; item; item = item.parent) {
            if (item === list)
                return true;
        }
        return false;
    }

    // The control may show only with the line in use: it holds the keys before it shows.
    onCurrentChanged: {
        if (current && keysInTheList())
            control.forceActiveFocus();
    }
}
