#pragma once
#include "platform/Availability.h"

#include <functional>
#include <memory>

// One global key combination, Ctrl+Alt+Super+C, pressed whatever application is
// in front. The callbacks run on the main thread. A combination another program
// already holds is reported, never fatal.
class HotKey {
public:
    virtual ~HotKey() = default;

    // Grabs the key; false (with the reason in availability()) when it cannot.
    // `pressed` runs for each new press; `released` when the key, held down,
    // is let go, where the source sees releases (see isHeld()).
    virtual bool registerKey(std::function<void()> pressed, std::function<void()> released) = 0;
    // Gives the key back (also done on destruction).
    virtual void unregisterKey() = 0;
    virtual Availability availability() const = 0;
    // Whether the key is down now. A source that does not see every release
    // says false, and never calls `released`.
    virtual bool isHeld() const = 0;

    // The session's own: X11's key grab, else an unavailable key.
    static std::unique_ptr<HotKey> create();
};
