#pragma once

#include <QList>
#include <QString>
#include <xcb/xcb.h>

// Presses keys on the X display through the XTest extension, as a keyboard would: the server
// sends the key events to the window that has the input focus.
class X11Keyboard
{
public:
    // X keysyms of the keys that are not characters.
    enum Key : xcb_keysym_t {
        Tab = 0xff09,
        BackTab = 0xfe20, // Shift+Tab
        Return = 0xff0d,
        Escape = 0xff1b,
        Left = 0xff51,
        Up = 0xff52,
        Right = 0xff53,
        Down = 0xff54,
        PageUp = 0xff55,
        ShiftLeft = 0xffe1,
        Back = 0x1008ff26, // the browser's and the remote's back key
    };

    X11Keyboard();
    ~X11Keyboard();
    X11Keyboard(const X11Keyboard &) = delete;
    X11Keyboard &operator=(const X11Keyboard &) = delete;

    // Whether the display is open and has the XTest extension.
    bool isReady() const { return m_ready; }
    // Gives the window the input focus, as a window manager would on a click.
    void focus(xcb_window_t window) const;
    // Presses and releases the key; false when no key of the keyboard makes the keysym.
    bool press(xcb_keysym_t keysym) const;
    // Types the Latin-1 text key by key, with Shift where the character needs it.
    bool type(const QString &text) const;

private:
    struct KeyStroke {
        xcb_keycode_t code = 0;
        bool shifted = false;
    };
    KeyStroke strokeFor(xcb_keysym_t keysym) const;
    void send(uint8_t type, xcb_keycode_t code) const;

    xcb_connection_t *m_connection = nullptr;
    bool m_ready = false;
    xcb_keycode_t m_firstCode = 0;
    int m_symsPerCode = 0;
    QList<xcb_keysym_t> m_symbols; // m_symsPerCode a code, from m_firstCode on
};
