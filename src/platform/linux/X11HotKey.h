#pragma once
#include "platform/HotKey.h"
#include "platform/KeyRepeat.h"

#include <QString>
#include <memory>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

// Ctrl+Alt+Super+C as a passive grab on the root window, over a connection of
// our own, with the Num Lock and Caps Lock variants so the key works whatever
// their state. The grab is released when the key is unregistered. While one of
// the program's own windows holds the keyboard (a popup menu, the switcher's
// panel) the server hands the key to that window instead: it is caught there,
// among the events of the program's own connection. A held key opens or closes
// the switcher once: the server's repeats of it are let go, and its release is
// read from the input extension's raw events wherever the keyboard went. The
// key's own grab lasts until that release, so the release is reported too.
class X11HotKey final : public HotKey {
public:
    explicit X11HotKey(const QString& display);
    ~X11HotKey() override;

    bool registerKey(std::function<void()> pressed, std::function<void()> released) override;
    void unregisterKey() override;
    Availability availability() const override { return availability_; }
    bool isHeld() const override { return pressed_ && repeat_.held(); }

private:
    class OwnWindows;

    void readEvents();
    bool isHotKey(unsigned char keycode, unsigned short state) const;
    // The key's press or release, from either connection: true for a new press.
    bool newPress(unsigned char keycode, unsigned time);
    void released(unsigned char keycode, unsigned time);
    void firePressed();
    void fireReleased();

    QString display_;
    xcb_connection_t* connection_ = nullptr;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<OwnWindows> ownWindows_;
    std::function<void()> pressed_;
    std::function<void()> released_;
    Availability availability_ = Availability::yes();
    unsigned root_ = 0;
    unsigned char keycode_ = 0;
    unsigned short modifiers_ = 0;
    std::vector<unsigned short> variants_;  // Caps Lock and Num Lock, held or not
    std::optional<unsigned char> rawInput_;  // the input extension's opcode
    KeyRepeat repeat_;
};
