#pragma once
#include "platform/fake/FakeRunningApps.h"
#include "platform/fake/FakeScriptRunner.h"
#include "platform/fake/FakeServices.h"
#include "platform/fake/FakeWindowDetails.h"

// Every platform service as a fake. While it lives it is the shared platform,
// so code under test that asks Platform::shared() meets these fakes.
class FakePlatform final : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FrontWindow& frontWindow() override { return front; }
    IdleTime& idleTime() override { return idle; }
    SystemEvents& systemEvents() override { return events; }
    DisplaySleepHolders& displaySleepHolders() override { return holders; }
    ScriptRunner& scriptRunner() override { return scripts; }
    ProcessInfo& processInfo() override { return processes; }
    AppLocator& appLocator() override { return apps; }
    Permissions& permissions() override { return permission; }
    Relauncher& relauncher() override { return relaunch; }
    LoginItem& loginItem() override { return login; }
    RunningApps& runningApps() override { return running; }
    DesktopExtension& desktopExtension() override { return extension; }
    WindowDetails& windowDetails() override { return realDetails ? *realDetails : details; }
    Availability availability() const override { return state; }

    FakeFrontWindow front;
    FakeIdleTime idle;
    FakeSystemEvents events;
    FakeDisplaySleepHolders holders;
    FakeScriptRunner scripts;
    FakeProcessInfo processes;
    FakeAppLocator apps;
    FakePermissions permission;
    FakeRelauncher relaunch;
    FakeLoginItem login;
    FakeRunningApps running;
    FakeDesktopExtension extension;
    FakeWindowDetails details;
    WindowDetails* realDetails = nullptr;  // when set, asked in place of `details` (a reader of the test's own files)
    Availability state;

private:
    Platform* previous_;
};
