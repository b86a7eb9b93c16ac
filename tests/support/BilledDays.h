#pragma once
#include "classification/Insights.h"
#include "storage/Classified.h"
#include "storage/ProgramCalendar.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The straightforward reading of what each day bills, against which the day
// digests' totals are checked: from the items Insights::billedIn() gives, each
// billable project's time counted on the day its run started and priced per
// project and day.
struct BilledDay {
    std::int64_t cents = 0;
};

inline std::map<double, BilledDay> billedDays(const std::vector<Classified>& billed, const ProgramCalendar& cal) {
    std::map<double, std::map<std::int64_t, std::pair<Project, double>>> byProject;
    for (const Classified& c : billed)
        if (c.activity.kind != Activity::Kind::idle && c.project && c.project->billable) {
            auto& entry = byProject[cal.startOfDay(c.billedAt())][c.project->id];
            entry.first = *c.project;
            entry.second += Insights::seconds(c);
        }
    std::map<double, BilledDay> out;
    for (const auto& [day, projects] : byProject)
        for (const auto& [id, entry] : projects) {
            out[day].cents += entry.first.amountCentsForDaySeconds(entry.second);
        }
    return out;
}
