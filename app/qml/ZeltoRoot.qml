import QtQuick

// Root view of the app; replaced by the router when the app frame lands.
Rectangle {
    objectName: "zeltoRoot"
    color: "#0b0b0f"
}
