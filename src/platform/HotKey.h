#pragma once
#include "platform/Availability.h"

#include <functional>
#include <memory>

// One global key combination, Ctrl+Alt+Super+C, pressed whatever application is
// in front. The callback runs on the main thread. A combination another program
// already holds is reported, never fatal.
class HotKey {
public:
    virtual ~HotKey() = default;

    // Grabs the key; false (with the reason in availability()) when it cannot.
    virtual bool registerKey(std::function<void()> pressed) = 0;
    // Gives the key back (also done on destruction).
    virtual void unregisterKey() = 0;
    virtual Availability availability() const = 0;

    // The session's own: X11's key grab, else an unavailable key.
    static std::unique_ptr<HotKey> create();
};
