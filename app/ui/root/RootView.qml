import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The navigator's home page: the view the root router chooses. A change between the line
// picker, the profile chooser and the shells cross-fades; the splash and the sign-in screen
// come and go without a transition.
FocusScope {
    id: root

    readonly property list<Component> pages: [splash, signIn, subPick, profiles, shell]

    function show() {
        const properties = router.route === RootRouter.Shell ? {
            "appState": AppScope.state
        } : {};
        const operation = router.crossFade ? StackView.Transition : StackView.Immediate;
        stack.replace(null, pages[router.route], properties, operation);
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

    Component {
        id: splash

        SplashPage {}
    }

    Component {
        id: signIn

        LoginScreen {}
    }

    Component {
        id: subPick

        SubPickScreen {}
    }

    Component {
        id: profiles

        ProfilesScreen {}
    }

    Component {
        id: shell

        Shell {}
    }
}
