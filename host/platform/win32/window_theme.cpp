/*
 * Reads the per-user light or dark app setting from the registry and applies it to a window's
 * title bar through DWM.
 */
#include "host/platform/win32/window_theme.h"

#include <windows.h>

#include <dwmapi.h>

namespace zelto::win32 {

namespace {

// Passed to DwmSetWindowAttribute as the dark-mode attribute; a nonzero BOOL asks for a dark title
// bar.
constexpr DWORD immersiveDarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE

} // namespace

std::optional<unsigned long> ReadAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void ApplyTheme(void *window)
{
    const auto light = ReadAppsUseLightTheme();
    if (!light)
        return;
    // A nonzero setting means light, so dark is asked for only when it is 0; a setting of 1 gives
    // dark as FALSE.
    const BOOL dark = *light == 0;
    DwmSetWindowAttribute(static_cast<HWND>(window), immersiveDarkMode, &dark, sizeof(dark));
}

} // namespace zelto::win32
