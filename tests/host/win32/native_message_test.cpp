/*
 * Checks that ClassifyNativeMessage gives the colourization-change and font-change messages their
 * own kinds and WM_SIZE and WM_SETTINGCHANGE the kind other. It also checks that the message's
 * window comes back through the second argument each time.
 */
#include "host/platform/win32/native_message.h"

#include <gtest/gtest.h>
#include <windows.h>

using zelto::win32::ClassifyNativeMessage;
using zelto::win32::NativeMessage;

TEST(NativeMessage, PicksTheColourAndFontMessages)
{
    const struct {
        UINT message;
        NativeMessage expected;
    } cases[] = {
        {WM_DWMCOLORIZATIONCOLORCHANGED, NativeMessage::colorizationChanged},
        {WM_FONTCHANGE, NativeMessage::fontChange},
        {WM_SIZE, NativeMessage::other},
        {WM_SETTINGCHANGE, NativeMessage::other},
    };
    // A made-up handle that is never used as a window here; the test only checks that the same
    // value comes back through target.
    HWND window = reinterpret_cast<HWND>(0x1234);
    for (const auto &c : cases) {
        MSG msg{};
        msg.hwnd = window;
        msg.message = c.message;
        void *target = nullptr;
        EXPECT_EQ(ClassifyNativeMessage(&msg, &target), c.expected) << c.message;
        EXPECT_EQ(target, window);
    }
}
