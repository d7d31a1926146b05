/*
 * Talks to the X server over XCB on one connection opened at construction. findShownWindow walks
 * the root window's children for a viewable one whose _NET_WM_PID and WM_NAME match, grab raises a
 * window and copies its pixels into a QImage, and requestClose sends the WM_DELETE_WINDOW client
 * message. Every reply is wrapped in Reply so it is freed with std::free, as XCB replies must be.
 */
#include "x11_display.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Owns an XCB reply, which the library allocates with malloc; a failed request leaves it holding
// null.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

} // namespace

X11Display::X11Display()
{
    // A null display name means the one in DISPLAY; the screen number is not asked for, so the
    // first screen's root is used.
    m_connection = xcb_connect(nullptr, nullptr);
    if (isOpen())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

X11Display::~X11Display()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t X11Display::atom(const char *name) const
{
    // The second argument, 0, lets the server create the atom if it has none by this name; a
    // failed request gives XCB_ATOM_NONE.
    auto answer = reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray X11Display::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const
{
    auto answer = reply(
        xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, name, type, 0, 1024), nullptr));
    if (!answer)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(answer.get())),
                      xcb_get_property_value_length(answer.get()));
}

std::optional<xcb_window_t> X11Display::findShownWindow(qint64 pid, const QByteArray &title) const
{
    auto tree = reply(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_atom_t pidAtom = atom("_NET_WM_PID");
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    // Only direct children of the root are looked at.
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const xcb_window_t window = children[i];
        auto attributes = reply(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QByteArray windowPid = property(window, pidAtom, XCB_ATOM_CARDINAL);
        // _NET_WM_PID is one 32-bit CARDINAL, so any value that is not exactly 4 bytes is skipped.
        if (windowPid.size() != 4 || *reinterpret_cast<const uint32_t *>(windowPid.constData()) != pid)
            continue;
        // WM_NAME must equal the title byte for byte, with no encoding conversion.
        if (property(window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY) == title)
            return window;
    }
    return std::nullopt;
}

QImage X11Display::grab(xcb_window_t window) const
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // Raised first because get_image on a window returns what is on screen, and parts covered by
    // other windows would not show its own pixels.
    xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_connection);
    auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry)
        return {};
    auto image = reply(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u),
        nullptr));
    // Only depth 24 is read, as 32-bit pixels whose top byte Format_RGB32 ignores.
    if (!image || geometry->depth != 24)
        return {};
    // copy() is needed because the QImage only wraps the reply's buffer, which Reply frees when
    // this returns.
    return QImage(xcb_get_image_data(image.get()), geometry->width, geometry->height, QImage::Format_RGB32).copy();
}

void X11Display::requestClose(xcb_window_t window) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    // The WM_DELETE_WINDOW form of WM_PROTOCOLS: first word the protocol atom, second a timestamp;
    // an empty event mask sends it to the client that created the window.
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(m_connection);
}
