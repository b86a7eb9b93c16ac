#pragma once
#include "platform/AppLocator.h"
#include "platform/Availability.h"
#include "platform/DesktopExtension.h"
#include "platform/DisplaySleepHolders.h"
#include "platform/FrontWindow.h"
#include "platform/IdleTime.h"
#include "platform/LoginItem.h"
#include "platform/Permissions.h"
#include "platform/ProcessInfo.h"
#include "platform/Relauncher.h"
#include "platform/RunningApps.h"
#include "platform/ScriptRunner.h"
#include "platform/SystemEvents.h"
#include "platform/WindowDetails.h"

// The operating-system services the program uses, reached only through here so
// that the logic runs the same over the fakes of the tests.
class Platform {
public:
    virtual ~Platform() = default;

    virtual FrontWindow& frontWindow() = 0;
    virtual IdleTime& idleTime() = 0;
    virtual SystemEvents& systemEvents() = 0;
    virtual DisplaySleepHolders& displaySleepHolders() = 0;
    virtual ScriptRunner& scriptRunner() = 0;
    virtual ProcessInfo& processInfo() = 0;
    virtual AppLocator& appLocator() = 0;
    virtual Permissions& permissions() = 0;
    virtual Relauncher& relauncher() = 0;
    virtual LoginItem& loginItem() = 0;
    virtual RunningApps& runningApps() = 0;
    // What the desktop must load for capture to work (GNOME under Wayland).
    virtual DesktopExtension& desktopExtension();
    // The front window's document and browser tab, from the desktop's records.
    virtual WindowDetails& windowDetails();

    // Whether activity can be captured in this session at all, and why not.
    virtual Availability availability() const = 0;

    // The services of the running program: the system's own, created on first
    // use on the main thread, unless replaced.
    static Platform& shared();
    // Replaces the shared services; nullptr restores the system's. Not owned.
    static void setShared(Platform* platform);
};
