#pragma once
#include "platform/HotKey.h"

// A key the tests press by hand.
class FakeHotKey final : public HotKey {
public:
    bool registerKey(std::function<void()> pressed) override {
        if (!availability_.available)
            return false;
        pressed_ = std::move(pressed);
        return true;
    }
    void unregisterKey() override { pressed_ = nullptr; }
    Availability availability() const override { return availability_; }

    bool isRegistered() const { return bool(pressed_); }
    void press() {
        if (pressed_)
            pressed_();
    }
    void setAvailability(Availability availability) { availability_ = std::move(availability); }

private:
    std::function<void()> pressed_;
    Availability availability_ = Availability::yes();
};
