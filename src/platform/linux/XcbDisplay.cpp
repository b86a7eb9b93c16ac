#include "platform/linux/XcbDisplay.h"

#include <xcb/xcb.h>

std::optional<XcbDisplay> XcbDisplay::connect(const QString& display) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return std::nullopt;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    return XcbDisplay{c, it.data->root};
}
