/*
 * Writes the AppsUseLightTheme value under the current user's Personalize key and checks that
 * ReadAppsUseLightTheme returns it only when stored as a DWORD. It also checks that ApplyTheme
 * works on a real window whether the value is there or not. The tests change the real per-user
 * registry, and both end with the value removed.
 */
#include "host/platform/win32/window_theme.h"

#include <gtest/gtest.h>
#include <windows.h>

using zelto::win32::ApplyTheme;
using zelto::win32::ReadAppsUseLightTheme;

namespace {

const wchar_t *const personalize = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

void setNumber(DWORD value)
{
    // RegSetKeyValueW creates the Personalize key when it is missing, so the test runs on a fresh
    // profile too.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_DWORD, &value, sizeof(value)),
              ERROR_SUCCESS);
}

void setText(const wchar_t *value)
{
    // REG_SZ sizes count the terminating null, in bytes: "0" is two wide characters, 4 bytes.
    const DWORD bytes = static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t));
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme", REG_SZ, value, bytes),
              ERROR_SUCCESS);
}

void removeValue()
{
    // The result is not checked, so removing a value that is already absent does not fail.
    RegDeleteKeyValueW(HKEY_CURRENT_USER, personalize, L"AppsUseLightTheme");
}

} // namespace

TEST(WindowTheme, ReadsTheUsersChoiceOnlyWhenItIsANumber)
{
    setNumber(0);
    EXPECT_EQ(ReadAppsUseLightTheme(), 0ul);
    setNumber(1);
    EXPECT_EQ(ReadAppsUseLightTheme(), 1ul);
    setText(L"0");
    EXPECT_EQ(ReadAppsUseLightTheme(), std::nullopt);
    removeValue();
    EXPECT_EQ(ReadAppsUseLightTheme(), std::nullopt);
}

TEST(WindowTheme, AppliesToARealWindowWithOrWithoutAChoice)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"theme", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    setNumber(0);
    ApplyTheme(window);
    removeValue();
    ApplyTheme(window);
    // Only survival is checked: the window still exists after both calls.
    EXPECT_TRUE(IsWindow(window));
    DestroyWindow(window);
}
