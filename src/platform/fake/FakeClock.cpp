#include "platform/fake/FakeClock.h"

#include <algorithm>
#include <limits>

struct FakeClock::Entry {
    double interval = 0;
    bool repeating = false;
    bool active = false;
    double due = 0;
    std::function<void()> fire;
};

class FakeTimer final : public Timer {
public:
    explicit FakeTimer(FakeClock* clock) : clock_(clock) { clock_->timers_.push_back(&entry_); }
    ~FakeTimer() override {
        if (clock_) {
            auto& list = clock_->timers_;
            list.erase(std::remove(list.begin(), list.end(), &entry_), list.end());
        }
    }
    void start(double interval, double, bool repeating, std::function<void()> fire) override {
        entry_.interval = interval;
        entry_.repeating = repeating;
        entry_.fire = std::move(fire);
        entry_.due = clock_->now() + interval;
        entry_.active = true;
    }
    void stop() override { entry_.active = false; }
    bool isActive() const override { return entry_.active; }
    void detach() { clock_ = nullptr; }

private:
    FakeClock* clock_;
    FakeClock::Entry entry_;
};

FakeClock::~FakeClock() = default;

std::unique_ptr<Timer> FakeClock::makeTimer() { return std::make_unique<FakeTimer>(this); }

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
