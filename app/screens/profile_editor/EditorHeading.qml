import QtQuick
import ZeltoTV

// The heading of a section of the profile editor: small grey capitals, heavy and spaced.
Text {
    color: Theme.grey
    font.family: Theme.font
    font.pixelSize: 13
    font.weight: Font.Black
    font.letterSpacing: 1.2
    font.capitalization: Font.AllUppercase
    topPadding: 8
}
