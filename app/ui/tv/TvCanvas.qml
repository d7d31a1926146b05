import QtQuick
import ZeltoTV

// The app's outermost frame. On a television the app is laid out on a canvas 1280 wide that
// is stretched over the screen; every key that no control took ends at the canvas root.
FocusScope {
    id: frame

    default property alias content: canvas.data
    readonly property real factor: Tv.canvasFactor(Tv.tvMode, width)

    clip: true

    TvRoot {
        id: canvas

        objectName: "tvCanvas"
        width: frame.width / frame.factor
        height: frame.height / frame.factor
        scale: frame.factor
        transformOrigin: Item.TopLeft
        focus: true
        onBackRequested: Navigator.back()
    }
}
