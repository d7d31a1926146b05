import QtQuick
import ZeltoTV

// A titled strip of posters that takes no space while it has none.
Column {
    id: strip

    property string title
    property ItemListModel posters
    property string namePrefix
    property bool shown: true
    // Its own condition, not visible: a hidden tab would fold every row and lose its place.
    readonly property bool wanted: shown && posters.count > 0

    signal tapped(int index)

    visible: wanted
    height: wanted ? implicitHeight : 0

    SectionTitle {
        width: strip.width
        title: strip.title
    }

    PosterStrip {
        width: strip.width
        posters: strip.posters
        namePrefix: strip.namePrefix
        onTapped: index => strip.tapped(index)
    }
}
