/*
 * Talks to an X server over one xcb connection that the constructor opens and the destructor
 * closes. Most methods send a request and block for its reply, held in an OwnedReply so that early
 * returns free it; a null reply becomes an empty result. Title and hint lookups go through
 * property(), and key presses through keycodeOf(). To wait for a window, select map events with
 * watchTopLevelMaps() first, then drain them in waitForMappedWindow(). Methods that only send end
 * with a flush, since xcb otherwise keeps requests in its buffer.
 */
#include "XDisplay.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <poll.h>

namespace {

// A reply of xcb, freed when it goes out of scope.
template <typename Reply>
struct OwnedReply
{
    // xcb allocates replies and events with malloc, so they must go back through free, which
    // accepts null. Don't copy an OwnedReply: both copies would free the same pointer.
    Reply *reply;
    ~OwnedReply() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

// Fields of WM_NORMAL_HINTS, counted in 32-bit words.
constexpr int hintFlags = 0;
// Words 1 to 4 hold an obsolete position and size, so the limits start at word 5.
constexpr int hintMinWidth = 5;
constexpr int hintMinHeight = 6;
constexpr int hintMaxWidth = 7;
constexpr int hintMaxHeight = 8;
constexpr quint32 hasMinSize = 1u << 4;
constexpr quint32 hasMaxSize = 1u << 5;

} // namespace

// The null name makes xcb read $DISPLAY. xcb_connect never returns null: a failed connection is
// still an object, and isOpen() tells it apart.
XDisplay::XDisplay()
    : connection(xcb_connect(nullptr, &screenNumber))
{
}

XDisplay::~XDisplay()
{
    // Needed after a failed connect as well, since xcb allocates an object for that too.
    xcb_disconnect(connection);
}

bool XDisplay::isOpen() const
{
    // An xcb connection error is permanent, so once this returns false it stays false.
    return xcb_connection_has_error(connection) == 0;
}

xcb_atom_t XDisplay::atom(const char *name)
{
    // The 0 asks the server to create the atom if nobody has interned the name yet. The length
    // leaves out the closing NUL.
    const OwnedReply<xcb_intern_atom_reply_t> reply {xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray XDisplay::property(xcb_window_t window, xcb_atom_t name)
{
    // The limit counts 32-bit units: 1024 of them are 4096 bytes, and a longer value is cut there.
    // A missing property gives a reply of length 0, so callers see the same empty array as for a
    // failed request.
    const OwnedReply<xcb_get_property_reply_t> reply {xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr)};
    if (!reply)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.reply)),
                      xcb_get_property_value_length(reply.reply));
}

// Needs an open connection, because xcb_get_setup has no setup data to return after an error.
xcb_window_t XDisplay::root()
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    return screens.data->root;
}

// Looks at direct children of the root alone, so a client window that a window manager has put
// inside a frame is not found.
std::optional<xcb_window_t> XDisplay::findMappedWindow(const QByteArray &title)
{
    const OwnedReply<xcb_query_tree_reply_t> tree {
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root()), nullptr)};
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.reply);
    for (int i = 0; i < xcb_query_tree_children_length(tree.reply); ++i) {
        if (property(children[i], XCB_ATOM_WM_NAME) != title)
            continue;
        const OwnedReply<xcb_get_window_attributes_reply_t> attributes {xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr)};
        // The window may have been destroyed since the tree was read, in which case there is no
        // reply. Viewable means that the window and its ancestors are mapped.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return children[i];
    }
    return std::nullopt;
}

void XDisplay::watchTopLevelMaps()
{
    // On the root, this mask reports the mapping of its direct children. It replaces the mask this
    // connection had set on the root before.
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root(), XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection);
}

std::optional<xcb_window_t> XDisplay::waitForMappedWindow(const QByteArray &title, QDeadlineTimer deadline)
{
    for (;;) {
        // xcb may already hold events it read while waiting for a reply.
        while (const OwnedReply<xcb_generic_event_t> event {xcb_poll_for_event(connection)}) {
            // The top bit marks events sent by another client, so it is masked off: 147 (128 + 19)
            // counts as 19, a map notification. Errors have type 0 and are skipped here too.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t *>(event.reply)->window;
            // The title is read now, after the map, and the event is then gone: a window that gets
            // its title later is missed. Waiting for this reply may queue further events, which
            // the next turn of the loop picks up.
            if (property(window, XCB_ATOM_WM_NAME) == title)
                return window;
        }
        // Checked only once the queue is empty, so a window already reported is found even with an
        // expired deadline.
        if (deadline.hasExpired() || !isOpen())
            return std::nullopt;
        pollfd readable {xcb_get_file_descriptor(connection), POLLIN, 0};
        // A timeout or a signal leads to one more pass, which drains the queue and works out the
        // remaining milliseconds afresh.
        if (::poll(&readable, 1, deadline.isForever() ? -1 : int(deadline.remainingTime())) < 0 && errno != EINTR)
            return std::nullopt;
    }
}

QSize XDisplay::size(xcb_window_t window)
{
    const OwnedReply<xcb_get_geometry_reply_t> geometry {
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    // The size leaves out the window's border. A failed request gives the invalid QSize, -1 by -1.
    return geometry ? QSize(geometry->width, geometry->height) : QSize();
}

XDisplay::SizeLimits XDisplay::sizeLimits(xcb_window_t window)
{
    const QByteArray hints = property(window, XCB_ATOM_WM_NORMAL_HINTS);
    // The highest index read is 8, so 9 words or 36 bytes are required; anything shorter reads as
    // no limits at all.
    if (hints.size() < int(sizeof(quint32)) * (hintMaxHeight + 1))
        return {};
    const auto word = [&](int index) {
        quint32 value = 0;
        // Copied rather than cast, since the byte array promises no alignment for a 32-bit read.
        std::memcpy(&value, hints.constData() + index * sizeof(quint32), sizeof value);
        return value;
    };
    const auto sizeAt = [&](quint32 flag, int widthIndex, int heightIndex) -> std::optional<QSize> {
        // Without its flag the pair of words means nothing, even if it holds numbers.
        if (!(word(hintFlags) & flag))
            return std::nullopt;
        return QSize(int(word(widthIndex)), int(word(heightIndex)));
    };
    return {sizeAt(hasMinSize, hintMinWidth, hintMinHeight), sizeAt(hasMaxSize, hintMaxWidth, hintMaxHeight)};
}

void XDisplay::requestClose(xcb_window_t window)
{
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty mask the event goes to the client that created the window, whatever events it
    // selected. Nothing here waits for the window to close.
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

std::optional<xcb_keycode_t> XDisplay::keycodeOf(xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const OwnedReply<xcb_get_keyboard_mapping_reply_t> mapping {xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr)};
    if (!mapping)
        return std::nullopt;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.reply);
    const int perKeycode = mapping->keysyms_per_keycode;
    for (int i = 0; i < count * perKeycode; ++i) {
        // The table is flat, with perKeycode entries for each keycode in turn. With a lowest
        // keycode of 8 and 7 entries each, index 200 belongs to keycode 8 + 200 / 7 = 36. The
        // first match wins, in whichever column it stands.
        if (keysyms[i] == keysym)
            return xcb_keycode_t(setup->min_keycode + i / perKeycode);
    }
    return std::nullopt;
}

bool XDisplay::pressReturn(xcb_window_t window)
{
    return pressKey(window, 0xff0d);
}

bool XDisplay::pressEscape(xcb_window_t window)
{
    return pressKey(window, 0xff1b);
}

// False means that no key carries the keysym, and then nothing is sent. True means that the events
// went out, not that the window acted on them. The modifier state stays 0, so a keysym found in a
// shifted column is still sent as the plain key.
bool XDisplay::pressKey(xcb_window_t window, xcb_keysym_t keysym)
{
    const std::optional<xcb_keycode_t> keycode = keycodeOf(keysym);
    if (!keycode)
        return false;
    // Requested before the key events so that the server handles the focus change first.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // Press and release share one layout in xcb, so a single struct serves both.
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t key {};
        key.response_type = type;
        key.detail = *keycode;
        key.time = XCB_CURRENT_TIME;
        key.root = root();
        key.event = window;
        key.child = XCB_WINDOW_NONE;
        key.same_screen = 1;
        const uint32_t mask = type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE;
        xcb_send_event(connection, 0, window, mask, reinterpret_cast<const char *>(&key));
    }
    xcb_flush(connection);
    return true;
}
