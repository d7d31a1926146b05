pragma Singleton
import QtQuick

// The heading style: the condensed brand font with a little letter spacing. Weight 800 unless
// given.
QtObject {
    readonly property real headLineHeight: 1.05

    function head(size, weight) {
        return Qt.font({
            "family": "Barlow Condensed",
            "pixelSize": size,
            "weight": weight === undefined ? Font.ExtraBold : weight,
            "letterSpacing": 0.2
        });
    }
}
