import QtQuick
import ZeltoTV

// The heading of a section of the settings screen: small gold capitals, heaviest and spaced.
Text {
    color: Theme.gold
    font.family: Theme.font
    font.pixelSize: 13
    font.weight: Font.Black
    font.letterSpacing: 1.2
    font.capitalization: Font.AllUppercase
    topPadding: 18
    bottomPadding: 4
}
