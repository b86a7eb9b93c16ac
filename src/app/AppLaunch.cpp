#include "app/AppLaunch.h"

namespace AppLaunch {

void run(LaunchSteps& steps, bool showWindow) {
    // The callbacks exist before anything can fire them.
    steps.wireCallbacks();
    steps.registerHotKey();
    steps.startReminders();
    steps.backUpDaily();
    steps.reportRestoreFailure();
    steps.startBackupTimer();
    steps.startAgentEndpoint();
    steps.startTracker();
    steps.startFocus();
    steps.applyAppearance();
    steps.startUpdater();
    steps.startSync();
    if (showWindow) {
        steps.showMainWindow();
        steps.showOnboardingIfNeeded();
    }
}

}

namespace AppWiring {

void connect(const Sources& sources, const Targets& targets) {
    sources.onRecorded = targets.applyActiveProject;
    // A new active project starts a new piece, so the old one keeps its project.
    auto split = targets.splitNow;
    sources.didChangeActive = [split] {
        if (split)
            split();
    };
    sources.onReturnFromIdle = targets.offerAway;
    sources.onCallEnded = targets.offerCall;
    sources.cutCurrent = [split] {
        if (split)
            split();
    };
}

}

namespace AppTermination {
Plan plan(bool syncRunning) { return syncRunning ? Plan::closeThenFlush : Plan::quitNow; }
}
