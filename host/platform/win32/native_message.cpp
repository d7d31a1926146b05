/*
 * Maps a raw MSG to the few NativeMessage kinds the app reacts to, and reports the target window
 * even for messages it does not recognise.
 */
#include "host/platform/win32/native_message.h"

#include <windows.h>

namespace zelto::win32 {

NativeMessage ClassifyNativeMessage(const void *message, void **window)
{
    // message must point at a valid MSG; the window is written out before the kind is chosen, for
    // every message.
    const auto *msg = static_cast<const MSG *>(message);
    *window = msg->hwnd;
    switch (msg->message) {
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        return NativeMessage::colorizationChanged;
    case WM_FONTCHANGE:
        return NativeMessage::fontChange;
    default:
        return NativeMessage::other;
    }
}

} // namespace zelto::win32
