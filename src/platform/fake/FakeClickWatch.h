#pragma once
#include "platform/ClickWatch.h"

// Presses the tests make by hand.
class FakeClickWatch final : public ClickWatch {
public:
    bool start(std::function<void()> pressed) override {
        pressed_ = std::move(pressed);
        return true;
    }
    void stop() override { pressed_ = nullptr; }

    bool isWatching() const { return bool(pressed_); }
    void press() {
        if (pressed_)
            pressed_();
    }

private:
    std::function<void()> pressed_;
};
