import QtQuick
import QtQuick.Controls.Basic
import ZeltoTV

// The navigator's view: the page stack, with the dialogs and sheets above it. Destroying it
// closes everything it holds.
FocusScope {
    id: root

    // The home page: a Component or the address of a QML file.
    property var initialPage

    function pushPage(page, properties) {
        return stack.push(page, properties);
    }

    function popPage() {
        stack.pop();
    }

    function popToHome() {
        stack.pop(null);
    }

    function openOverlay(content, properties, sheet) {
        return overlayFrame.createObject(overlays, {
            "content": content,
            "contentProperties": properties,
            "sheet": sheet
        });
    }

    // The frame goes only once control returns to the event loop: hidden at once, it is no
    // longer the current page, and the keys given back to the page under it stay there.
    function closeOverlay(frame) {
        frame.visible = false;
        frame.destroy();
    }

    Component.onCompleted: Navigator.attach(root)

    StackView {
        id: stack

        objectName: "navigatorStack"
        anchors.fill: parent
        focus: true
        initialItem: root.initialPage

        // Keys belong to the page on top from the moment it is pushed: the page it covers and
        // the page that goes stay on screen while they fade, but out of the focus chain.
        pushEnter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 200
            }
        }
        pushExit: Transition {
            PropertyAction {
                property: "enabled"
                value: false
            }
            NumberAnimation {
                property: "opacity"
                from: 1
                to: 0
                duration: 200
            }
        }
        popEnter: Transition {
            PropertyAction {
                property: "enabled"
                value: true
            }
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: 200
            }
        }
        popExit: Transition {
            PropertyAction {
                property: "enabled"
                value: false
            }
            NumberAnimation {
                property: "opacity"
                from: 1
                to: 0
                duration: 200
            }
        }
    }

    Item {
        id: overlays

        anchors.fill: parent
    }

    Component {
        id: overlayFrame

        NavigatorOverlay {}
    }
}
