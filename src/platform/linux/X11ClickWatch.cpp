#include "platform/linux/X11ClickWatch.h"

#include "platform/linux/DisplaySession.h"
#include "platform/linux/XcbDisplay.h"

#include <QSocketNotifier>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xinput.h>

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
        const std::optional<unsigned char> opcode = XcbDisplay::rawInput(x->connection);
        if (!opcode) {
            xcb_disconnect(x->connection);
            return false;
        }
        connection_ = x->connection;
        root_ = x->root;
        opcode_ = *opcode;
    }
    XcbDisplay::selectRawEvents(connection_, root_, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
    pressed_ = std::move(pressed);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { readEvents(); });
    return true;
}

void X11ClickWatch::stop() {
    notifier_.reset();
    if (connection_ && pressed_)
        XcbDisplay::selectRawEvents(connection_, root_, 0);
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
