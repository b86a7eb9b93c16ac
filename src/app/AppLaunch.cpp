#include "app/AppLaunch.h"

namespace AppLaunch {

void run(LaunchSteps& steps, bool showWindow) {
    // The callbacks exist before anything can fire them.
    using Step = void (LaunchSteps::*)();
    static constexpr Step order[] = {
        &LaunchSteps::wireCallbacks,     &LaunchSteps::registerHotKey,       &LaunchSteps::startReminders,
        &LaunchSteps::backUpDaily,       &LaunchSteps::reportRestoreFailure, &LaunchSteps::startBackupTimer,
        &LaunchSteps::startAgentEndpoint, &LaunchSteps::startTracker,        &LaunchSteps::startFocus,
        &LaunchSteps::applyAppearance,   &LaunchSteps::startUpdater,         &LaunchSteps::startSync,
    };
    static constexpr Step windows[] = {&LaunchSteps::showMainWindow, &LaunchSteps::showOnboardingIfNeeded};
    for (Step step : order) {
        if (steps.stopped())
            return;
        (steps.*step)();
    }
    if (!showWindow)
        return;
    for (Step step : windows) {
        if (steps.stopped())
            return;
        (steps.*step)();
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
