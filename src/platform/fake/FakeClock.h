#pragma once
#include "platform/Clock.h"

#include <vector>

// A clock that stands still until told to move; its timers fire as time passes.
class FakeClock final : public Clock {
public:
    explicit FakeClock(double start = 0) : now_(start) {}
    // Its timers outlive it harmlessly: they stop and fire no more.
    ~FakeClock() override;

    double now() const override { return now_; }
    std::unique_ptr<Timer> makeTimer() override;
    std::unique_ptr<Timer> makeSleepCountingTimer() override;

    void set(double t) { now_ = t; }
    // Moves time forward in steps, firing every timer that falls due on the way.
    void advance(double seconds);
    // The computer sleeps for `seconds`: the plain timers' waits stand still,
    // and on waking each sleep-counting timer that fell due meanwhile fires once.
    void sleep(double seconds);

    struct Entry;

private:
    friend class FakeTimer;
    double now_;
    std::vector<Entry*> timers_;
};
