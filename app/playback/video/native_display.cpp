#include "playback/video/native_display.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>

namespace zelto {

NativeDisplay NativeDisplay::ofApplication()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->display())
            return {Kind::x11, x11->display()};
    }
    // Qt 6.4 has no public interface for Wayland yet; the platform's resource has the display.
    if (platform.startsWith(QLatin1String("wayland"))) {
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        if (void *display = native ? native->nativeResourceForIntegration("wl_display") : nullptr)
            return {Kind::wayland, display};
    }
    return {};
}

} // namespace zelto
