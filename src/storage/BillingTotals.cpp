#include "storage/BillingTotals.h"

#include "storage/Format.h"

#include <limits>
#include <map>
#include <tuple>

namespace {

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

}

BillingTotals BillingTotals::compute(const std::vector<Classified>& items, const BillingStatuses& statuses, double from,
                                     double to) {
    Q_UNUSED(from);
    Q_UNUSED(to);
    const ProgramCalendar calendar = Format::calendar();
    // (status, project id, start of day) → seconds; the first project seen for an id prices it.
    std::map<std::tuple<BillingStatus, std::int64_t, double>, double> days;
    std::map<std::int64_t, Project> projects;
    // Consecutive items mostly share a day: its bounds are computed once per day.
    double dayStart = 0, dayEnd = -1;
    for (const Classified& item : items) {
        if (item.activity.kind == Activity::Kind::idle || !item.project || !item.project->billable)
            continue;
        const auto status = statuses.find(item.activity.id);
        if (status == statuses.end())
            continue;
        projects.try_emplace(item.project->id, *item.project);
        const double start = item.activity.start;
        if (!(start >= dayStart && start < dayEnd)) {
            dayStart = calendar.startOfDay(start);
            dayEnd = calendar.endOfDay(start);
        }
        days[{status->second, item.project->id, dayStart}] += item.activity.seconds();
    }

    BillingTotals totals;
    for (const auto& [key, seconds] : days) {
        const BillingStatus status = std::get<0>(key);
        const std::int64_t projectID = std::get<1>(key);
        const std::int64_t cents = projects.at(projectID).amountCentsForDaySeconds(seconds);
        switch (status) {
        case BillingStatus::toBill:
            totals.toBillCents = saturatingAdd(totals.toBillCents, cents);
            totals.toBillSeconds += seconds;
            break;
        case BillingStatus::billed:
            totals.billedCents = saturatingAdd(totals.billedCents, cents);
            break;
        case BillingStatus::paid:
            totals.paidCents = saturatingAdd(totals.paidCents, cents);
            break;
        case BillingStatus::nonBillable:
            break;
        }
    }
    return totals;
}
