#pragma once
#include "platform/Clock.h"

#include <memory>

class QSocketNotifier;

// A timer on CLOCK_BOOTTIME (a timerfd watched by the event loop): its interval
// keeps running while the computer is suspended, so a wait that ended during a
// sleep fires as soon as the computer wakes. Expirations missed while asleep
// fire once, not once each.
class BootTimeTimer final : public Timer {
public:
    // None when the kernel cannot make such a timer.
    static std::unique_ptr<BootTimeTimer> create();
    ~BootTimeTimer() override;

    void start(double interval, double tolerance, bool repeating, std::function<void()> fire) override;
    void stop() override;
    bool isActive() const override { return active_; }

private:
    explicit BootTimeTimer(int fd);
    void expired();

    int fd_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> fire_;
    bool repeating_ = false;
    bool active_ = false;
};
