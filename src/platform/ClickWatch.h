#pragma once
#include <functional>
#include <memory>

// Watches mouse presses made anywhere on the desktop, in any application,
// without taking them: the press still reaches the window under the pointer.
// The callback runs on the main thread, once per left or right press.
class ClickWatch {
public:
    virtual ~ClickWatch() = default;

    // False when the session gives no way to see other applications' clicks.
    virtual bool start(std::function<void()> pressed) = 0;
    virtual void stop() = 0;

    // X11's input extension; elsewhere a watch that never starts.
    static std::unique_ptr<ClickWatch> create();
};
