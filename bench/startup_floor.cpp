// The floor of bench_startup: the least a Qt Quick program on OpenGL does to show a window like
// the sign-in screen (the page colour, a gold title, a wide gold button), to tell the player's own
// start-up from that of Qt, the X server and the OpenGL driver on the same machine.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {

const QByteArray floorView = R"(import QtQuick
Window {
    title: "Zelto TV"
    width: 1280
    height: 760
    visible: true
    color: "#0A0B0D"

    Text {
        x: 480
        y: 200
        text: "Zelto TV"
        color: "#FFC21A"
        font.pixelSize: 52
    }

    Rectangle {
        x: 480
        y: 420
        width: 320
        height: 48
        radius: 12
        color: "#FFC21A"
    }
}
)";

} // namespace

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(floorView);
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
