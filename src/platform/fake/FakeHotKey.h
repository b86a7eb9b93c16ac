#pragma once
#include "platform/HotKey.h"

// A key the tests press by hand: tapped, or held down and let go.
class FakeHotKey final : public HotKey {
public:
    bool registerKey(std::function<void()> pressed, std::function<void()> released) override {
        if (!availability_.available)
            return false;
        pressed_ = std::move(pressed);
        released_ = std::move(released);
        return true;
    }
    void unregisterKey() override {
        pressed_ = nullptr;
        released_ = nullptr;
    }
    Availability availability() const override { return availability_; }
    bool isHeld() const override { return held_; }

    bool isRegistered() const { return bool(pressed_); }
    // Pressed and released before the program hears of the press.
    void press() {
        if (pressed_)
            pressed_();
    }
    // Pressed and kept down until release().
    void hold() {
        held_ = true;
        press();
    }
    void release() {
        if (!held_)
            return;
        held_ = false;
        if (released_)
            released_();
    }
    void setAvailability(Availability availability) { availability_ = std::move(availability); }

private:
    std::function<void()> pressed_;
    std::function<void()> released_;
    Availability availability_ = Availability::yes();
    bool held_ = false;
};
