import QtQuick
import ZeltoTV

// Text from outside the app (names, titles, plots, service messages): always shown as plain
// text, so that markup in it is neither rendered nor able to load anything.
Text {
    color: "white"
    font.family: Theme.font
    textFormat: Text.PlainText
}
