import QtQuick
import ZeltoTV

// The heading of a section of the account tab.
Text {
    color: "white"
    font.family: Theme.font
    font.pixelSize: 16
    font.weight: Font.ExtraBold
}
