#pragma once

namespace zelto::win32 {

// The window messages that only the native event stream carries.
enum class NativeMessage { other, colorizationChanged, fontChange };

// Sorts one native message (a MSG) and gives the window it is for.
NativeMessage ClassifyNativeMessage(const void *message, void **window);

} // namespace zelto::win32
