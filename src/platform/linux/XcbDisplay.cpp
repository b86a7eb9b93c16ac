#include "platform/linux/XcbDisplay.h"

#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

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

std::optional<unsigned char> XcbDisplay::rawInput(xcb_connection_t* c) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return std::nullopt;
    xcb_input_xi_query_version_reply_t* version =
        xcb_input_xi_query_version_reply(c, xcb_input_xi_query_version(c, 2, 2), nullptr);
    const bool usable =
        version && (version->major_version > 2 || (version->major_version == 2 && version->minor_version >= 1));
    std::free(version);
    if (!usable)
        return std::nullopt;
    return extension->major_opcode;
}

void XcbDisplay::selectRawEvents(xcb_connection_t* c, unsigned root, std::uint32_t mask) {
    // One mask word, as XI2 lays it out (XISetMask).
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } select{};
    select.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    select.head.mask_len = 1;
    select.bits = mask;
    xcb_input_xi_select_events(c, root, 1, &select.head);
    xcb_flush(c);
}
