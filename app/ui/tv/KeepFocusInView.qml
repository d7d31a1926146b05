import QtQuick
import ZeltoTV

// Brings each control that takes the focus while the screen holding this is shown to the
// middle of the scrollers around it, as FocusRing does for tiles, so that the fields and
// buttons of a long form stay in view while the arrows move through them.
Item {
    id: root

    Connections {
        target: root.Window.window

        function onActiveFocusItemChanged() {
            const focused = root.Window.activeFocusItem;
            if (focused && root.visible)
                Tv.centreInView(focused);
        }
    }
}
