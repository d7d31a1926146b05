import QtQuick
import ZeltoTV

// The short label of the control it sits in, centred under it (or above it) while shown. In
// the tree rather than a pop-up, so that it scales with the television canvas and never takes
// a key; it is drawn over what follows the control's row, not over later rows of its own.
Rectangle {
    id: tip

    property string text
    property bool shown: false
    property bool above: false
    // Shown with the control's focus, but read beside it rather than drawn as part of its ring.
    readonly property bool besideFocusMark: true

    // Shifted inwards by a control at the window's edge, so that it is read whole.
    function shiftIntoWindow(): real {
        const centred = (parent.width - width) / 2;
        const left = parent.mapToItem(null, centred, 0).x;
        const right = parent.mapToItem(null, centred + width, 0).x;
        const scale = width > 0 ? (right - left) / width : 1;
        const margin = 8 * scale;
        if (right > Window.width - margin)
            return (Window.width - margin - right) / scale;
        if (left < margin)
            return (margin - left) / scale;
        return 0;
    }

    visible: shown && text !== ""
    x: (parent.width - width) / 2 + (visible ? shiftIntoWindow() : 0)
    y: above ? -height - 8 : parent.height + 8
    z: 10
    width: label.implicitWidth + 16
    height: label.implicitHeight + 10
    radius: 6
    color: "#F2181B21"

    PlainText {
        id: label

        objectName: "tooltipText"
        anchors.centerIn: parent
        text: tip.text
        font.pixelSize: 12
    }
}
