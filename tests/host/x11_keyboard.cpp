/*
 * Builds a keysym table from the server's keyboard mapping on a connection of its own, then turns
 * keysyms into XTest fake key events. strokeFor finds a key code and whether Shift is needed,
 * press sends press and release inside an optional Shift, and type does this for each Latin-1
 * character. Any failure during construction leaves m_ready false, and press then refuses.
 */
#include "x11_keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <xcb/xtest.h>

X11Keyboard::X11Keyboard() : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(m_connection, &xcb_test_id);
    if (!xtest || !xtest->present)
        return;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    m_firstCode = setup->min_keycode;
    // Key codes from min to max inclusive: codes 8 to 255 give 248.
    const uint8_t count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, m_firstCode, count), nullptr);
    if (!mapping)
        return;
    m_symsPerCode = mapping->keysyms_per_keycode;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    // Copied so the reply can be freed at once; the table holds m_symsPerCode keysyms per code, in
    // code order.
    m_symbols = QList<xcb_keysym_t>(symbols, symbols + xcb_get_keyboard_mapping_keysyms_length(mapping));
    std::free(mapping);
    // A mapping with no keysyms per code leaves the keyboard unusable.
    m_ready = m_symsPerCode > 0;
}

X11Keyboard::~X11Keyboard()
{
    xcb_disconnect(m_connection);
}

void X11Keyboard::focus(xcb_window_t window) const
{
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

// The first key that makes the keysym unshifted, else one that makes it with Shift.
X11Keyboard::KeyStroke X11Keyboard::strokeFor(xcb_keysym_t keysym) const
{
    for (int level = 0; level < std::min(m_symsPerCode, 2); ++level) {
        // Stepping a code at a time from level, index / m_symsPerCode is the code's offset from
        // m_firstCode: with 4 per code, index 9 is level 1 of m_firstCode + 2. All unshifted slots
        // are searched before any shifted one.
        for (qsizetype index = level; index < m_symbols.size(); index += m_symsPerCode) {
            if (m_symbols[index] == keysym)
                return {xcb_keycode_t(m_firstCode + index / m_symsPerCode), level == 1};
        }
    }
    return {};
}

void X11Keyboard::send(uint8_t type, xcb_keycode_t code) const
{
    xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

bool X11Keyboard::press(xcb_keysym_t keysym) const
{
    const KeyStroke stroke = strokeFor(keysym);
    // Looked up before the check, so a character that needs Shift fails when no key makes Shift
    // instead of being typed unshifted.
    const xcb_keycode_t shift = strokeFor(ShiftLeft).code;
    // Code 0 stands for no key found.
    if (!m_ready || stroke.code == 0 || (stroke.shifted && shift == 0))
        return false;
    if (stroke.shifted)
        send(XCB_KEY_PRESS, shift);
    send(XCB_KEY_PRESS, stroke.code);
    send(XCB_KEY_RELEASE, stroke.code);
    if (stroke.shifted)
        send(XCB_KEY_RELEASE, shift);
    // A round trip: the server has made the events when this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return true;
}

bool X11Keyboard::type(const QString &text) const
{
    for (const QChar character : text) {
        // Latin-1 characters are their own keysyms.
        if (character.unicode() > 0xff || !press(character.unicode()))
            return false;
    }
    return true;
}
