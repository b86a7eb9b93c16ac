#pragma once
#include "platform/Platform.h"
#include "platform/linux/DisplaySession.h"

#include <memory>

// The services of a Linux desktop session, chosen at run time: X11 reads the
// front window and idle time; under Wayland the compositor's toplevel list
// (wlroots), a KWin script (Plasma) or Orvalie's GNOME Shell extension tells
// the front window, and idle notifications or Mutter's idle monitor the idle
// time; another Wayland desktop or no display get services that say why they
// cannot.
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
    DesktopExtension& desktopExtension() override;
    WindowDetails& windowDetails() override;
    Availability availability() const override;

private:
    LinuxPlatform();
    // Picks the Wayland desktop's way; false when it offers none.
    bool openWayland(const DisplaySession& session);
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
    std::unique_ptr<WindowDetails> details_;
    Availability availability_;
};
