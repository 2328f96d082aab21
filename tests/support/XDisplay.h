#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QSize>

#include <xcb/xcb.h>

#include <optional>

// The X display of $DISPLAY, seen as a window manager would see it: the top-level
// windows, their titles and size hints, and the request to close one.
class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool isOpen() const;

    // A mapped top-level window with that title, if there is one now.
    std::optional<xcb_window_t> findMappedWindow(const QByteArray &title);

    // From now on, hears of every top-level window the moment it is mapped: call it
    // before starting the program whose window is awaited.
    void watchTopLevelMaps();
    // Sleeps until a top-level window with that title is mapped, as heard since
    // watchTopLevelMaps, or until the deadline.
    std::optional<xcb_window_t> waitForMappedWindow(const QByteArray &title, QDeadlineTimer deadline);

    QSize size(xcb_window_t window);

    // The smallest and largest size the window asks for; none where it sets none.
    struct SizeLimits
    {
        std::optional<QSize> smallest;
        std::optional<QSize> largest;
    };
    SizeLimits sizeLimits(xcb_window_t window);

    // What the close button of a window manager sends: WM_DELETE_WINDOW.
    void requestClose(xcb_window_t window);

    // Gives the window the keyboard focus and presses and releases Return, or Escape, in it.
    bool pressReturn(xcb_window_t window);
    bool pressEscape(xcb_window_t window);

private:
    bool pressKey(xcb_window_t window, xcb_keysym_t keysym);
    xcb_atom_t atom(const char *name);
    QByteArray property(xcb_window_t window, xcb_atom_t name);
    std::optional<xcb_keycode_t> keycodeOf(xcb_keysym_t keysym);
    xcb_window_t root();

    xcb_connection_t *connection;
    int screenNumber = 0;
};
