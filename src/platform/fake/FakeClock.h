#pragma once
#include "platform/Clock.h"

#include <vector>

// A clock that stands still until told to move; its timers fire as time passes.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 0) : now_(start) {}
    ~FakeClock() override;

    double now() const override { return now_; }
    std::unique_ptr<Timer> makeTimer() override;

    void set(double t) { now_ = t; }
    // Moves time forward in steps, firing every timer that falls due on the way.
    void advance(double seconds);

    struct Entry;

private:
    friend class FakeTimer;
    double now_;
    std::vector<Entry*> timers_;
};
