#include "platform/fake/FakeClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

struct FakeClock::Entry {
    FakeClock* clock = nullptr;
    double interval = 0;
    bool repeating = false;
    bool countsSleep = false;
    bool active = false;
    double due = 0;
    std::function<void()> fire;
};

class FakeTimer final : public Timer {
public:
    FakeTimer(FakeClock* clock, bool countsSleep) {
        entry_.clock = clock;
        entry_.countsSleep = countsSleep;
        clock->timers_.push_back(&entry_);
    }
    ~FakeTimer() override {
        if (FakeClock* clock = entry_.clock) {
            auto& list = clock->timers_;
            list.erase(std::remove(list.begin(), list.end(), &entry_), list.end());
        }
    }
    void start(double interval, double, bool repeating, std::function<void()> fire) override {
        if (!entry_.clock)
            return;
        entry_.interval = interval;
        entry_.repeating = repeating;
        entry_.fire = std::move(fire);
        entry_.due = entry_.clock->now() + interval;
        entry_.active = true;
    }
    void stop() override { entry_.active = false; }
    bool isActive() const override { return entry_.active; }

private:
    FakeClock::Entry entry_;
};

FakeClock::~FakeClock() {
    for (Entry* e : timers_) {
        e->clock = nullptr;
        e->active = false;
    }
}

std::unique_ptr<Timer> FakeClock::makeTimer() { return std::make_unique<FakeTimer>(this, false); }

std::unique_ptr<Timer> FakeClock::makeSleepCountingTimer() { return std::make_unique<FakeTimer>(this, true); }

void FakeClock::advance(double seconds) {
    const double target = now_ + seconds;
    for (;;) {
        Entry* next = nullptr;
        double due = std::numeric_limits<double>::infinity();
        for (Entry* e : timers_)
            if (e->active && e->due <= target && e->due < due) {
                next = e;
                due = e->due;
            }
        if (!next)
            break;
        now_ = std::max(now_, due);
        if (next->repeating && next->interval > 0)
            next->due += next->interval;
        else
            next->active = false;
        auto fire = next->fire;  // the callback may stop or restart its timer
        fire();
    }
    now_ = target;
}

void FakeClock::sleep(double seconds) {
    now_ += seconds;
    std::vector<Entry*> due;
    for (Entry* e : timers_) {
        if (!e->active)
            continue;
        if (!e->countsSleep) {
            e->due += seconds;
        } else if (e->due <= now_) {
            // Missed expirations are one: the next one comes a whole interval on.
            if (e->repeating && e->interval > 0)
                e->due += std::ceil((now_ - e->due + 1e-9) / e->interval) * e->interval;
            else
                e->active = false;
            due.push_back(e);
        }
    }
    for (Entry* e : due) {
        // A callback may stop or destroy another timer of the list.
        if (std::find(timers_.begin(), timers_.end(), e) == timers_.end())
            continue;
        auto fire = e->fire;
        fire();
    }
}
