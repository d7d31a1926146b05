import QtQuick
import ZeltoTV

// One kept-alive tab of the shell: shown while it is the current one, and made afresh when its
// key (line and profile) changes. A group of its own: a control of the tab that hides or goes
// hands the keys to another control of the tab while it shows one.
TvScope {
    id: tab

    property string key
    property bool current: false
    property alias sourceComponent: loader.sourceComponent

    visible: current
    focus: current

    onKeyChanged: {
        loader.active = false;
        loader.active = true;
    }

    Loader {
        id: loader

        anchors.fill: parent
        focus: true
    }
}
