#pragma once
#include "platform/ClickWatch.h"

#include <QString>
#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// The input extension's raw button presses on the root window, over a
// connection of our own: they are reported whatever window gets the press and
// whatever grab is active, and the press itself goes on to its window.
class X11ClickWatch final : public ClickWatch {
public:
    explicit X11ClickWatch(const QString& display);
    ~X11ClickWatch() override;

    bool start(std::function<void()> pressed) override;
    void stop() override;

private:
    void readEvents();

    QString display_;
    xcb_connection_t* connection_ = nullptr;
    unsigned root_ = 0;
    unsigned char opcode_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> pressed_;
};
