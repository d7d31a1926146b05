import QtQuick

// One kept-alive tab of the shell: shown while it is the current one, and made afresh when its
// key (line and profile) changes.
Loader {
    id: tab

    property string key
    property bool current: false

    visible: current
    focus: current

    onKeyChanged: {
        active = false;
        active = true;
    }
}
