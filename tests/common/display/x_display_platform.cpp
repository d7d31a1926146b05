// Linked into the video and window tests (label xvfb): they need the X display and its
// OpenGL, so they open on it however they are started, by ctest or by hand. Set before main,
// where the test kit's main would choose the offscreen platform.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool onXDisplay = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

} // namespace
