#pragma once

#include <QImage>
#include <optional>
#include <xcb/xcb.h>

// The test's own view of the X display the programs under test draw on: finds a program's
// shown top-level window, photographs it and asks it to close as a window manager would.
class X11Display
{
public:
    // How often a wait for a picture grabs the window: a grab copies the whole window, and
    // nothing of this process announces that the program drew.
    static constexpr int grabEveryMs = 10;

    X11Display();
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    bool isOpen() const { return m_connection && !xcb_connection_has_error(m_connection); }
    // A viewable top-level window of the process with this title.
    std::optional<xcb_window_t> findShownWindow(qint64 pid, const QByteArray &title) const;
    QImage grab(xcb_window_t window) const;
    void requestClose(xcb_window_t window) const;

private:
    xcb_atom_t atom(const char *name) const;
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const;

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};
