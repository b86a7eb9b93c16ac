#pragma once
#include "platform/Clock.h"

#include <functional>
#include <memory>

// Waits for a tray host that was not there at start (a panel that starts after
// Orvalie at login): asks every few seconds, and tells once when one appears.
class TrayHostWatch {
public:
    static constexpr double intervalSeconds = 3.0;

    TrayHostWatch(std::function<bool()> available, std::function<void()> appeared);
    // Starts asking; tells at once when the host is already there.
    void start();
    bool isWatching() const { return timer_ && timer_->isActive(); }

private:
    void check();

    std::function<bool()> available_;
    std::function<void()> appeared_;
    std::unique_ptr<Timer> timer_;
    bool told_ = false;
};
