#pragma once
#include <QString>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

// A connection of our own to an X display and the root window of its default
// screen; none when the display cannot be reached (the connection is then closed).
struct XcbDisplay {
    xcb_connection_t* connection = nullptr;
    unsigned root = 0;

    static std::optional<XcbDisplay> connect(const QString& display);

    // The input extension's opcode when its raw events reach this client whatever
    // window gets the input and whatever grab another client holds (version 2.1
    // on); none on an older server.
    static std::optional<unsigned char> rawInput(xcb_connection_t* c);
    // Selects these raw events (the extension's event mask bits) on the root window; 0 for none.
    static void selectRawEvents(xcb_connection_t* c, unsigned root, std::uint32_t mask);
};
