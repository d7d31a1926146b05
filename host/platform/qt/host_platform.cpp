#include "host/platform/host_platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>

// The portable platform: Qt already gives geometry in logical pixels and the window manager
// draws the title bar.
namespace zelto::platform {

void PrepareConsole() {}

void EnterComApartment() {}

void LeaveComApartment() {}

QStringList CommandLineArguments()
{
    return QCoreApplication::arguments().mid(1);
}

ScreenRect PrimaryWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1280, 720};
    const QRect area = screen->availableGeometry();
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

double MonitorScale(int, int)
{
    return 1;
}

void ApplyTheme(QWindow *) {}

std::unique_ptr<QObject> WatchNativeMessages(QWindow *, std::function<void(WindowMessage)>)
{
    return nullptr;
}

} // namespace zelto::platform
