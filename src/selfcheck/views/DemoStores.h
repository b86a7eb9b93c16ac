#pragma once
#include "app/AppModel.h"
#include "app/ShellServices.h"
#include "capture/ActivityTracker.h"
#include "classification/AwayPrompt.h"
#include "classification/Catalog.h"
#include "classification/Workspace.h"
#include "focus/FocusController.h"
#include "selfcheck/DemoData.h"
#include "storage/BillingStore.h"
#include "storage/ProjectStore.h"

#include <memory>
#include <vector>

namespace PreviewRenderer {

// The demonstration stores every page reads, in memory; tests build pages on them too.
struct DemoStores {
    AppModel model;
    ActivityTracker tracker{nullptr};
    std::vector<Activity> history = sampleHistory();
    ProjectStore projects{nullptr};
    Catalog catalog{nullptr};
    std::unique_ptr<Workspace> workspace;
    FocusController focus;
    std::unique_ptr<BillingStore> billing;
    std::unique_ptr<AwayPrompt> away;

    DemoStores() {
        const std::vector<Activity> day = sampleDay();
        tracker.loadDemo(day, day.empty() ? std::nullopt : std::optional<Activity>(day.back()));
        projects.setClients(demoClients());
        projects.setProjects(demoProjects());
        catalog.reload();
        catalog.setCategories(demoCategories());
        catalog.setRules(demoRules());
        workspace = std::make_unique<Workspace>(nullptr, catalog, projects);
        billing = demoBilling(history);
        workspace->setDemo(history, billing.get());
        focus.setProjects(&projects);
    }

    ShellServices services() {
        return {&model, &focus, &tracker, &projects, &catalog, workspace.get(), billing.get()};
    }
};

}
