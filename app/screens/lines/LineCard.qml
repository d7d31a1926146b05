import QtQuick
import ZeltoTV

// The card of a line in the account tab, a service subscription or a line of the viewer's own:
// its border is gold while the line is the one in use. Putting the line in use hides the button
// that had the keys; they go on to keysTo on the same card, not to the control nearest to it,
// which is often another card's button that would switch lines again.
Rectangle {
    id: card

    required property bool current
    // What takes the keys in this card while its line is in use.
    required property Item keysTo

    radius: 14
    color: Theme.field
    border.width: 1
    border.color: current ? Theme.gold : Theme.line
    TvHandOn.to: current ? keysTo : null
}
