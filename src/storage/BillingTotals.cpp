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

void BillingTotals::Fold::add(const Classified& item, std::optional<BillingStatus> status) {
    if (!countsForBilling(item))
        return;
    projects_.try_emplace(item.project->id, *item.project);
    if (!status)
        return;
    const int index = shareIndex(*status);
    if (index < 0)
        return;
    // Billed on the day its run of work started; consecutive items mostly
    // share a day, whose bounds are computed once.
    const double start = item.billedAt();
    if (!(start >= dayStart_ && start < dayEnd_)) {
        dayStart_ = calendar_.startOfDay(start);
        dayEnd_ = calendar_.endOfDay(start);
    }
    days_[{item.project->id, dayStart_}][std::size_t(index)] += item.activity.seconds();
}

BillingTotals BillingTotals::Fold::totals() const {
    BillingTotals totals;
    // Cents from each project's day as a whole.
    for (const auto& [key, seconds] : days_) {
        totals.toBillSeconds += seconds[0];
        const std::array<std::int64_t, 3> cents = shareDay(projects_.at(key.first), seconds);
        totals.toBillCents = saturatingAdd(totals.toBillCents, cents[0]);
        totals.billedCents = saturatingAdd(totals.billedCents, cents[1]);
        totals.paidCents = saturatingAdd(totals.paidCents, cents[2]);
    }
    return totals;
}

namespace {

BillingTotals::Fold folded(const std::vector<Classified>& items, const BillingStatuses& statuses) {
    BillingTotals::Fold fold;
    for (const Classified& item : items) {
        const auto status = statuses.find(item.activity.id);
        fold.add(item, status == statuses.end() ? std::nullopt : std::optional(status->second));
    }
    return fold;
}

}

BillingTotals::DaySeconds BillingTotals::daySeconds(const std::vector<Classified>& items,
                                                   const BillingStatuses& statuses) {
    return folded(items, statuses).daySeconds();
}

BillingTotals BillingTotals::compute(const std::vector<Classified>& items, const BillingStatuses& statuses, double from,
                                     double to) {
    Q_UNUSED(from);
    Q_UNUSED(to);
    return folded(items, statuses).totals();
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
