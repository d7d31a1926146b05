import QtQuick
import ZeltoTV

// The logo, with the "ZELTO TV" wordmark beside it and the tagline below that.
Row {
    id: root

    property real size: 64
    property bool wordmark: false
    property bool tagline: false

    spacing: wordmark ? 0.26 * size : 0

    Image {
        objectName: "brandLogo"
        anchors.verticalCenter: parent.verticalCenter
        width: root.size
        height: root.size
        source: "qrc:/qt/qml/ZeltoTV/assets/img/logo-mark.png"
        fillMode: Image.PreserveAspectFit
    }

    Column {
        objectName: "brandWordmark"
        anchors.verticalCenter: parent.verticalCenter
        visible: root.wordmark
        spacing: 0.06 * root.size

        Row {
            Text {
                text: "ZELTO "
                color: "white"
                font: Brand.head(0.66 * root.size)
                lineHeight: Brand.headLineHeight
            }
            Text {
                text: "TV"
                color: Theme.gold
                font: Brand.head(0.66 * root.size)
                lineHeight: Brand.headLineHeight
            }
        }

        Text {
            objectName: "brandTagline"
            visible: root.tagline
            text: "ALMAN KALİTESİ"
            color: Theme.grey
            font.family: Theme.font
            font.pixelSize: 0.2 * root.size
            font.weight: Font.Bold
            font.letterSpacing: 0.05 * root.size
        }
    }
}
