#include "storage/BillingTotals.h"

#include "storage/Format.h"

#include <limits>

namespace {

std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

bool countsForBilling(const Classified& item) {
    return item.activity.kind != Activity::Kind::idle && item.project && item.project->billable;
}

}

BillingTotals::DaySeconds BillingTotals::daySeconds(const std::vector<Classified>& items,
                                                   const BillingStatuses& statuses) {
    const ProgramCalendar calendar = Format::calendar();
    DaySeconds days;
    // Consecutive items mostly share a day: its bounds are computed once per day.
    double dayStart = 0, dayEnd = -1;
    for (const Classified& item : items) {
        if (!countsForBilling(item))
            continue;
        const auto status = statuses.find(item.activity.id);
        if (status == statuses.end())
            continue;
        const int index = shareIndex(status->second);
        if (index < 0)
            continue;
        // Billed on the day its run of work started.
        const double start = item.billedAt();
        if (!(start >= dayStart && start < dayEnd)) {
            dayStart = calendar.startOfDay(start);
            dayEnd = calendar.endOfDay(start);
        }
        days[{item.project->id, dayStart}][std::size_t(index)] += item.activity.seconds();
    }
    return days;
}

BillingTotals BillingTotals::compute(const std::vector<Classified>& items, const BillingStatuses& statuses, double from,
                                     double to) {
    Q_UNUSED(from);
    Q_UNUSED(to);
    // The first project seen for an id prices it.
    std::map<std::int64_t, const Project*> projects;
    for (const Classified& item : items)
        if (countsForBilling(item))
            projects.try_emplace(item.project->id, &*item.project);

    BillingTotals totals;
    // Cents from each project's day as a whole.
    for (const auto& [key, seconds] : daySeconds(items, statuses)) {
        totals.toBillSeconds += seconds[0];
        const std::array<std::int64_t, 3> cents = shareDay(*projects.at(key.first), seconds);
        totals.toBillCents = saturatingAdd(totals.toBillCents, cents[0]);
        totals.billedCents = saturatingAdd(totals.billedCents, cents[1]);
        totals.paidCents = saturatingAdd(totals.paidCents, cents[2]);
    }
    return totals;
}

BillingTotals& BillingTotals::operator+=(const BillingTotals& other) {
    toBillCents = saturatingAdd(toBillCents, other.toBillCents);
    toBillSeconds += other.toBillSeconds;
    billedCents = saturatingAdd(billedCents, other.billedCents);
    paidCents = saturatingAdd(paidCents, other.paidCents);
    return *this;
}

int BillingTotals::shareIndex(BillingStatus status) {
    switch (status) {
    case BillingStatus::toBill: return 0;
    case BillingStatus::billed: return 1;
    case BillingStatus::paid: return 2;
    case BillingStatus::nonBillable: return -1;
    }
    return -1;
}

std::array<std::int64_t, 3> BillingTotals::shareDay(const Project& project, const std::array<double, 3>& seconds) {
    return shareDay(seconds, [&](double s) { return project.amountCentsForDaySeconds(s); });
}
