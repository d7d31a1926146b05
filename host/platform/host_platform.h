#pragma once

#include "host/core/initial_bounds.h"
#include "host/core/window_message.h"

#include <QStringList>
#include <functional>
#include <memory>

class QObject;
class QWindow;

// What the host needs of the operating system. host/platform/qt is the portable form used on
// Linux; on Windows every call goes to the Qt-free layer in host/platform/win32.
namespace zelto::platform {

// Standard output and error of a program started from a terminal or under a debugger.
void PrepareConsole();

// The main thread's COM apartment, entered before the window and left after the loop.
void EnterComApartment();
void LeaveComApartment();

// The arguments the program was started with, its own path left out.
QStringList CommandLineArguments();

// The primary display's work area and the platform's pixels per logical pixel at a point.
ScreenRect PrimaryWorkArea();
double MonitorScale(int x, int y);

// Title bar after the user's light or dark choice, where the program draws it.
void ApplyTheme(QWindow *window);

// Feeds deliver with the messages only the native event stream carries; the watch ends with
// the returned object (none where there are no such messages).
std::unique_ptr<QObject> WatchNativeMessages(QWindow *window, std::function<void(WindowMessage)> deliver);

} // namespace zelto::platform
