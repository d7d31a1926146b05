import QtQuick
import ZeltoTV

// A small red dot with a soft glow that pulses while it is shown and in view: the channel is
// among the service's popular ones with a preview.
Item {
    id: dot

    implicitWidth: 8
    implicitHeight: 8

    SoftGlow {
        anchors.fill: parent
        cornerRadius: 4
        blur: 8
        color: Theme.live
    }

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: Theme.live
    }

    ItemInView {
        id: seen

        item: dot
    }

    // A plain animation rather than a value source: this Qt crashes animating through one on
    // an item that is being destroyed.
    SequentialAnimation {
        running: dot.visible && seen.inView
        loops: Animation.Infinite

        NumberAnimation {
            target: dot
            property: "opacity"
            from: 1
            to: 0.45
            duration: 1400
            easing.type: Easing.InOutQuad
        }

        NumberAnimation {
            target: dot
            property: "opacity"
            from: 0.45
            to: 1
            duration: 1400
            easing.type: Easing.InOutQuad
        }
    }
}
