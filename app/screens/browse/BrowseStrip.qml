import QtQuick
import ZeltoTV

// A titled strip of posters that takes no space while it has none.
Column {
    id: strip

    property string title
    property ItemListModel posters
    property string namePrefix
    property bool shown: true

    signal tapped(int index)

    visible: shown && posters.count > 0
    height: visible ? implicitHeight : 0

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
