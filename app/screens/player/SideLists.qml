import QtQuick
import ZeltoTV

// The player's side lists, made afresh each time one opens: the channel list or the category
// list, never both. Hidden once both are closed, so that the keys go back by the player's rule.
Item {
    id: lists

    required property PlayerScreenState player

    visible: player.channelListOpen || player.categoryListOpen

    Loader {
        anchors.fill: parent
        active: lists.player.channelListOpen
        Component.onCompleted: setSource("ChannelList.qml", {
            "player": lists.player
        })
    }

    Loader {
        anchors.fill: parent
        active: lists.player.categoryListOpen
        Component.onCompleted: setSource("CategoryList.qml", {
            "player": lists.player
        })
    }
}
