import QtQuick
import ZeltoTV

// Shows the maintenance page instead of the navigator while the service is in maintenance.
// The navigator is destroyed with every open screen and made anew, over the root router,
// when maintenance ends.
FocusScope {
    MaintGate {
        id: logic

        objectName: "maintGate"
        appState: AppScope.state
    }

    Loader {
        objectName: "navigatorLoader"
        anchors.fill: parent
        focus: true
        active: !logic.active
        sourceComponent: navigator
    }

    MaintenancePage {
        anchors.fill: parent
        visible: logic.active
        title: logic.title
        message: logic.message
    }

    Component {
        id: navigator

        NavigatorView {
            objectName: "navigatorView"
            focus: true
            initialPage: "qrc:/qt/qml/ZeltoTV/ui/root/RootView.qml"
        }
    }
}
