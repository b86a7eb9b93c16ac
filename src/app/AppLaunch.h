#pragma once
#include "storage/Activity.h"

#include <QString>
#include <functional>

// The start-up sequence of the application, apart from the objects it starts, so
// its order can be checked with a recording fake.
class LaunchSteps {
public:
    virtual ~LaunchSteps() = default;
    virtual void wireCallbacks() = 0;
    virtual void registerHotKey() = 0;
    virtual void startReminders() = 0;
    virtual void backUpDaily() = 0;
    virtual void reportRestoreFailure() = 0;
    virtual void startBackupTimer() = 0;
    virtual void startAgentEndpoint() = 0;
    virtual void startTracker() = 0;
    virtual void startFocus() = 0;
    virtual void applyAppearance() = 0;
    virtual void startUpdater() = 0;
    virtual void startSync() = 0;
    virtual void showMainWindow() = 0;
    virtual void showOnboardingIfNeeded() = 0;
    // True once the program is ending (a quit during an alert of an earlier step):
    // the steps left are skipped, so nothing starts recording again.
    virtual bool stopped() const { return false; }
};

namespace AppLaunch {
// Runs the steps in their fixed order; without a window ("--no-window") every
// service still starts, only the windows stay closed.
void run(LaunchSteps& steps, bool showWindow);
}

// The callbacks that tie the stores together at launch.
namespace AppWiring {

struct Sources {
    std::function<void(const Activity&)>& onRecorded;         // tracker
    std::function<void()>& didChangeActive;                   // project store
    std::function<void(const Activity&)>& onReturnFromIdle;   // tracker
    std::function<void(const QString&, double, double)>& onCallEnded;  // tracker
    std::function<void()>& cutCurrent;                        // away prompt
};

struct Targets {
    std::function<void(const Activity&)> applyActiveProject;  // catalog
    std::function<void()> splitNow;                           // tracker
    std::function<void(const Activity&)> offerAway;           // away prompt
    std::function<void(const QString&, double, double)> offerCall;  // away prompt
};

void connect(const Sources& sources, const Targets& targets);

}

// How the program ends: with a running sync engine the open activity is closed
// first and the engine gets a few seconds to send it; otherwise it quits at once.
namespace AppTermination {
inline constexpr int flushTimeoutMs = 4000;
enum class Plan { quitNow, closeThenFlush };
Plan plan(bool syncRunning);
}
