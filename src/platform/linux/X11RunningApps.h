#pragma once
#include "platform/RunningApps.h"

class AppResolver;
class X11Connection;

// The windows a taskbar lists (_NET_CLIENT_LIST: normal windows that do not skip
// the taskbar), each resolved as the recorder resolves the front window.
class X11RunningApps final : public RunningApps {
public:
    X11RunningApps(X11Connection& connection, AppResolver& resolver) : x_(connection), resolver_(resolver) {}
    Availability availability() const override;
    std::vector<RunningApp> list() override;

private:
    bool listedOnTaskbar(unsigned long window);
    X11Connection& x_;
    AppResolver& resolver_;
};

class UnavailableRunningApps final : public RunningApps {
public:
    explicit UnavailableRunningApps(Availability why) : why_(std::move(why)) {}
    Availability availability() const override { return why_; }
    std::vector<RunningApp> list() override { return {}; }

private:
    Availability why_;
};
