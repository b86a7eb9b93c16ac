#pragma once
#include "platform/RunningApps.h"

class FakeRunningApps final : public RunningApps {
public:
    Availability availability() const override { return availability_; }
    std::vector<RunningApp> list() override {
        ++calls;
        return availability_.available ? ordered(apps) : std::vector<RunningApp>{};
    }

    std::vector<RunningApp> apps;
    Availability availability_;
    int calls = 0;
};
