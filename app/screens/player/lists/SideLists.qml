import QtQuick
import ZeltoTV

// The player's side lists, made afresh each time one opens: the channel list or the category
// list, never both, the open one holding the keys while the lists do. Hidden once both are
// closed.
FocusScope {
    id: lists

    required property PlayerScreenState player

    visible: player.zapping.listOpen

    Loader {
        anchors.fill: parent
        active: lists.player.zapping.channelListOpen
        focus: active
        Component.onCompleted: setSource("ChannelList.qml", {
            "player": lists.player
        })
    }

    Loader {
        anchors.fill: parent
        active: lists.player.zapping.categoryListOpen
        focus: active
        Component.onCompleted: setSource("CategoryList.qml", {
            "player": lists.player
        })
    }
}
