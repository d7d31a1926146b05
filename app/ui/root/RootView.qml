import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The navigator's home page: the view the root router chooses. A change between the line
// picker, the profile chooser and the shells cross-fades; the splash and the sign-in screen
// come and go without a transition.
FocusScope {
    id: root

    // The file of the route's view. Each is loaded when its route is first shown, so that the
    // first window waits for the splash alone and the sign-in screen for its own.
    function pageOf(route) {
        switch (route) {
        case RootRouter.SignIn:
            return Qt.resolvedUrl("../../screens/login/LoginScreen.qml");
        case RootRouter.SubPick:
            return Qt.resolvedUrl("../../screens/sub_pick/SubPickScreen.qml");
        case RootRouter.Profiles:
            return Qt.resolvedUrl("../../screens/profiles/ProfilesScreen.qml");
        case RootRouter.Shell:
            return Qt.resolvedUrl("../../screens/shell/Shell.qml");
        default:
            return Qt.resolvedUrl("SplashPage.qml");
        }
    }

    function show() {
        const properties = router.route === RootRouter.Shell ? {
            "appState": AppScope.state
        } : {};
        const operation = router.crossFade ? StackView.Transition : StackView.Immediate;
        stack.replace(null, pageOf(router.route), properties, operation);
    }

    objectName: "rootView"
    Component.onCompleted: show()

    RootRouter {
        id: router

        objectName: "rootRouter"
        appState: AppScope.state
        onRouteChanged: root.show()
    }

    StackView {
        id: stack

        objectName: "rootStack"
        anchors.fill: parent
        focus: true

        replaceEnter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 280
            }
        }
        // The screen that goes fades out of the focus chain: keys belong to the one that comes.
        replaceExit: Transition {
            PropertyAction {
                property: "enabled"
                value: false
            }
            NumberAnimation {
                property: "opacity"
                from: 1
                to: 0
                duration: 280
            }
        }
    }
}
