import QtQuick
import ZeltoTV

// The rounded dark card the settings screen's controls sit on.
Rectangle {
    radius: 14
    color: Theme.field
    border.width: 1
    border.color: Theme.line
}
