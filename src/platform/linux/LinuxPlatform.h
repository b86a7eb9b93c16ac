#pragma once
#include "platform/Platform.h"
#include "platform/linux/DisplaySession.h"

#include <memory>

// The services of a Linux desktop session, chosen at run time: X11 reads the
// front window and idle time; Wayland or no display get services that say why
// they cannot.
class LinuxPlatform final : public Platform {
public:
    static std::unique_ptr<Platform> create(const DisplaySession& session = DisplaySession::detect());
    ~LinuxPlatform() override;

    FrontWindow& frontWindow() override { return *front_; }
    IdleTime& idleTime() override { return *idle_; }
    SystemEvents& systemEvents() override { return *events_; }
    DisplaySleepHolders& displaySleepHolders() override { return *holders_; }
    ScriptRunner& scriptRunner() override { return *scripts_; }
    ProcessInfo& processInfo() override { return *processes_; }
    AppLocator& appLocator() override { return *apps_; }
    Permissions& permissions() override { return *permissions_; }
    Relauncher& relauncher() override { return *relauncher_; }
    LoginItem& loginItem() override { return *login_; }
    RunningApps& runningApps() override { return *running_; }
    Availability availability() const override;

private:
    LinuxPlatform();
    struct Parts;
    std::unique_ptr<Parts> parts_;  // what the services share (the X connection, the resolver)
    std::unique_ptr<FrontWindow> front_;
    std::unique_ptr<IdleTime> idle_;
    std::unique_ptr<SystemEvents> events_;
    std::unique_ptr<DisplaySleepHolders> holders_;
    std::unique_ptr<ScriptRunner> scripts_;
    std::unique_ptr<ProcessInfo> processes_;
    std::unique_ptr<AppLocator> apps_;
    std::unique_ptr<Permissions> permissions_;
    std::unique_ptr<Relauncher> relauncher_;
    std::unique_ptr<LoginItem> login_;
    std::unique_ptr<RunningApps> running_;
    Availability availability_;
};
