#pragma once
#include <QString>
#include <optional>

struct xcb_connection_t;

// A connection of our own to an X display and the root window of its default
// screen; none when the display cannot be reached (the connection is then closed).
struct XcbDisplay {
    xcb_connection_t* connection = nullptr;
    unsigned root = 0;

    static std::optional<XcbDisplay> connect(const QString& display);
};
