import QtQuick
import ZeltoTV

// A picture from an http or https address, kept in the disk cache and faded in over 200 ms.
// The fallback shows while it loads, when it fails and when there is no usable address.
Item {
    id: root

    property string url
    property Component fallback: plainBox
    // A photo is decoded at the view's size instead of its own, which keeps rows of posters
    // and banners small in memory.
    property bool decodeAtSize: false
    property int fit: Image.PreserveAspectCrop
    // A vector picture is drawn at the view's size, so it stays sharp.
    property bool vector: false
    // The picture has loaded and shows.
    readonly property bool ready: picture.status === Image.Ready

    Loader {
        objectName: "netImageFallback"
        anchors.fill: parent
        sourceComponent: root.fallback
        visible: picture.status !== Image.Ready || picture.opacity < 1
    }

    Image {
        id: picture

        objectName: "netImagePicture"
        anchors.fill: parent
        source: NetImagePolicy.source(root.url)
        fillMode: root.fit
        sourceSize: root.vector || root.decodeAtSize ? Qt.size(root.width, root.height) : undefined
        asynchronous: true
        opacity: status === Image.Ready ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: 200
            }
        }
    }

    Component {
        id: plainBox

        Rectangle {
            color: Theme.field
        }
    }
}
