import QtQuick
import ZeltoTV

// Shown until the application state is ready.
Rectangle {
    objectName: "splash"
    color: Theme.page

    BrandMark {
        anchors.centerIn: parent
        size: 64
        wordmark: true
        tagline: true
    }
}
