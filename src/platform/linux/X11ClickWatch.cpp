#include "platform/linux/X11ClickWatch.h"

#include "platform/linux/DisplaySession.h"
#include "platform/linux/XcbDisplay.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

namespace {

// The mask of one event type, as XI2 lays it out (XISetMask).
struct RawPressMask {
    xcb_input_event_mask_t head;
    uint32_t bits;
};

void selectRawPresses(xcb_connection_t* c, unsigned root, bool on) {
    RawPressMask mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = on ? XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS : 0;
    xcb_input_xi_select_events(c, root, 1, &mask.head);
    xcb_flush(c);
}

}

X11ClickWatch::X11ClickWatch(const QString& display) : display_(display) {}

X11ClickWatch::~X11ClickWatch() {
    stop();
    if (connection_)
        xcb_disconnect(connection_);
}

bool X11ClickWatch::start(std::function<void()> pressed) {
    stop();
    if (!connection_) {
        const std::optional<XcbDisplay> x = XcbDisplay::connect(display_);
        if (!x)
            return false;
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(x->connection, &xcb_input_id);
        // Raw events reach every client only from version 2.1 on.
        xcb_input_xi_query_version_reply_t* version =
            extension && extension->present
                ? xcb_input_xi_query_version_reply(x->connection, xcb_input_xi_query_version(x->connection, 2, 2), nullptr)
                : nullptr;
        const bool usable = version && (version->major_version > 2 ||
                                        (version->major_version == 2 && version->minor_version >= 1));
        std::free(version);
        if (!usable) {
            xcb_disconnect(x->connection);
            return false;
        }
        connection_ = x->connection;
        root_ = x->root;
        opcode_ = extension->major_opcode;
    }
    selectRawPresses(connection_, root_, true);
    pressed_ = std::move(pressed);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
    return true;
}

void X11ClickWatch::stop() {
    notifier_.reset();
    if (connection_ && pressed_)
        selectRawPresses(connection_, root_, false);
    pressed_ = nullptr;
}

void X11ClickWatch::readEvents() {
    bool pressed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        if ((event->response_type & 0x7f) == XCB_GE_GENERIC) {
            const auto* generic = reinterpret_cast<xcb_ge_generic_event_t*>(event);
            if (generic->extension == opcode_ && generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
                const auto* raw = reinterpret_cast<xcb_input_raw_button_press_event_t*>(event);
                // Left or right: the wheel's steps are presses of buttons 4 to 7.
                if (raw->detail == 1 || raw->detail == 3)
                    pressed = true;
            }
        }
        std::free(event);
    }
    // The handler may close windows: run it after the queue is read.
    if (pressed && pressed_)
        QMetaObject::invokeMethod(notifier_.get(), [this] { if (pressed_) pressed_(); }, Qt::QueuedConnection);
}

namespace {
class NoClickWatch final : public ClickWatch {
public:
    bool start(std::function<void()>) override { return false; }
    void stop() override {}
};
}

std::unique_ptr<ClickWatch> ClickWatch::create() {
    const DisplaySession session = DisplaySession::detect();
    if (session.kind == DisplaySession::Kind::x11)
        return std::make_unique<X11ClickWatch>(session.display);
    // Wayland shows no client another one's input.
    return std::make_unique<NoClickWatch>();
}
