#pragma once
#include "platform/SystemAppearance.h"

// A desktop whose preference the test sets.
class FakeSystemAppearance final : public SystemAppearance {
    Q_OBJECT
public:
    explicit FakeSystemAppearance(bool dark = false) : dark_(dark) {}
    bool prefersDark() const override { return dark_; }
    void setDark(bool dark) {
        if (dark_ == dark)
            return;
        dark_ = dark;
        Q_EMIT changed();
    }

private:
    bool dark_;
};
