#pragma once

namespace zelto {

// The window messages the host's windows answer, fed from Qt's events and, on Windows, from
// the native event stream (colour and font changes).
enum class WindowMessage {
    close,               // the viewer or the program asked to close the window
    destroy,             // the window goes away
    dpiChanged,          // the window moved to a monitor with another DPI
    size,                // the client area changed its size
    activate,            // the window became the active one
    colorizationChanged, // the system's theme colours changed
    fontChange,          // fonts were added to or removed from the system
};

} // namespace zelto
