pragma Singleton
import QtQuick

// The colours and the body font of the app's one dark theme.
QtObject {
    readonly property string font: "Barlow"

    readonly property color gold: "#FFC21A"
    readonly property color ink: "#0B0C10"
    readonly property color grey: "#9AA0AC"
    readonly property color page: "#0A0B0D"
    readonly property color surface: "#111318"
    readonly property color field: "#181B21"
    readonly property color error: "#CF6679"
    readonly property color danger: "#D32F2F"
    readonly property color success: "#4CAF50"
    readonly property color live: "#E53935"
    // Text and icons on dark cards: what deletes for good, and what is in order.
    readonly property color dangerText: "#F87171"
    readonly property color successText: "#4ADE80"
    readonly property color focus: "#73FFC21A"
    readonly property color hover: "#14FFFFFF"
    readonly property color bar: "#F20E1014"
    readonly property color line: "#1FFFFFFF"
    readonly property color glow: "#73FFC21A"
    // Posters: the glow of the focused one, the monogram while the picture is missing, the
    // rating badge and the progress track.
    readonly property color posterGlow: "#80FFC21A"
    readonly property color monogram: "#2EFFFFFF"
    readonly property color ratingBadge: "#B3000000"
    readonly property color ratingStar: "#F5C518"
    readonly property color progressTrack: "#40FFFFFF"

    // The room a focused tile's ring and glow take beyond the tile: it grows by 8 % and its glow
    // reaches 12 further. Rows and grids keep it free around their tiles, so that a focused one
    // is drawn whole at their edges.
    readonly property real ringRoom: 22
}
