/*
 * Implements the host's platform calls on Windows by forwarding to the Qt-free win32 layer and
 * converting between its types and Qt's: window handles come from winId(), and arguments come from
 * UTF-8 strings. The COM apartment lives in a function-local optional that EnterComApartment fills
 * and LeaveComApartment empties, so it spans the message loop. WatchNativeMessages returns a
 * native event filter that turns one window's colour and font messages into WindowMessage values.
 */
#include "host/platform/host_platform.h"

#include "host/platform/win32/com_apartment.h"
#include "host/platform/win32/command_line.h"
#include "host/platform/win32/console.h"
#include "host/platform/win32/native_message.h"
#include "host/platform/win32/screen_metrics.h"
#include "host/platform/win32/window_theme.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWindow>
#include <optional>

// The Windows platform: Qt glue over the Qt-free layer in host/platform/win32.
namespace zelto::platform {

namespace {

std::optional<win32::ComApartment> &apartment()
{
    static std::optional<win32::ComApartment> entered;
    return entered;
}

// Hands the colour and font messages of one window to the host's message table.
class NativeMessageWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    NativeMessageWatch(QWindow *window, std::function<void(WindowMessage)> deliver)
        : m_window(window), m_deliver(std::move(deliver))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~NativeMessageWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        // The filter sees every native message of the application, so only Windows messages aimed
        // at this window pass. Once the watched window is deleted, the QPointer is null and
        // nothing is delivered.
        if (type != "windows_generic_MSG" || !m_window)
            return false;
        void *target = nullptr;
        const auto kind = win32::ClassifyNativeMessage(message, &target);
        // Messages the classifier calls other, and messages for other windows, are left alone.
        if (kind == win32::NativeMessage::other || target != reinterpret_cast<void *>(m_window->winId()))
            return false;
        m_deliver(kind == win32::NativeMessage::colorizationChanged ? WindowMessage::colorizationChanged
                                                                    : WindowMessage::fontChange);
        // The filter always returns false, so Qt and the window still handle the message after it
        // is delivered.
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void(WindowMessage)> m_deliver;
};

} // namespace

void PrepareConsole()
{
    win32::PrepareConsole();
}

void EnterComApartment()
{
    apartment().emplace();
}

void LeaveComApartment()
{
    // Resetting the optional destroys the ComApartment, which leaves COM only if entering it
    // succeeded.
    apartment().reset();
}

QStringList CommandLineArguments()
{
    QStringList arguments;
    for (const auto &argument : win32::CommandLineArguments())
        arguments.append(QString::fromStdString(argument));
    return arguments;
}

ScreenRect PrimaryWorkArea()
{
    return win32::PrimaryWorkArea();
}

double MonitorScale(int x, int y)
{
    return win32::MonitorScale(x, y);
}

void ApplyTheme(QWindow *window)
{
    win32::ApplyTheme(reinterpret_cast<void *>(window->winId()));
}

std::unique_ptr<QObject> WatchNativeMessages(QWindow *window, std::function<void(WindowMessage)> deliver)
{
    return std::make_unique<NativeMessageWatch>(window, std::move(deliver));
}

} // namespace zelto::platform
