pragma ComponentBehavior: Bound
import QtQuick
import ZeltoTV

// The rating badge and the facts of a title (year, genre, length) in a wrapping row.
Flow {
    id: facts

    property DetailScreenState detail

    spacing: 12

    Row {
        visible: facts.detail.ratingText !== ""
        spacing: 6

        Rectangle {
            width: imdb.implicitWidth + 10
            height: imdb.implicitHeight + 4
            radius: 4
            color: Theme.ratingStar

            Text {
                id: imdb

                anchors.centerIn: parent
                text: "IMDb "
                color: Theme.ink
                font.family: Theme.font
                font.pixelSize: 12
                font.weight: Font.Black
            }
        }

        Text {
            objectName: "detailRating"
            text: facts.detail.ratingText
            color: Theme.ratingStar
            font.family: Theme.font
            font.pixelSize: 15
            font.weight: Font.ExtraBold
        }
    }

    Repeater {
        model: facts.detail.facts

        PlainText {
            required property string modelData
            required property int index

            objectName: "detailFact" + index
            text: modelData
            color: Theme.grey
            font.pixelSize: 15
            font.weight: Font.Bold
        }
    }
}
