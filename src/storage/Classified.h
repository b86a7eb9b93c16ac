#pragma once
#include "storage/Activity.h"
#include "storage/Category.h"
#include "storage/Project.h"

#include <optional>

// One activity with its category, project, manual flag and note: the unit every
// page, report, reminder and agent tool consumes.
struct Classified {
    Activity activity;
    std::optional<Category> category;  // absent for idle and unclassified time
    std::optional<Project> project;
    bool manual = false;  // a "manual" assignment decided the project
    std::optional<QString> note;
    // The start of the run of work it is billed with, when that run began
    // before the item's day (work that went on past midnight without a break).
    std::optional<double> runStart;

    // When the item's time counts for billing: its run's start, else its own.
    double billedAt() const { return runStart.value_or(activity.start); }

    std::int64_t id() const { return activity.id; }
    bool operator==(const Classified&) const = default;
};
