#pragma once
#include "storage/BillingStatus.h"
#include "storage/Classified.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Amounts still to bill, billed and paid over a set of classified items.
struct BillingTotals {
    std::int64_t toBillCents = 0;
    double toBillSeconds = 0;
    std::int64_t billedCents = 0;  // billed and not yet paid
    std::int64_t paidCents = 0;

    // Each project's time is priced per calendar day, so its rounding applies
    // once a day. The items must already be limited to [from, to); the bounds
    // only name the period.
    static BillingTotals compute(const std::vector<Classified>& items, const BillingStatuses& statuses, double from,
                                 double to);

    // Each billable project's seconds of each day by status (to bill, billed,
    // paid), keyed by project id and start of day (program calendar): what
    // compute() prices, and what a report filtered by status shares.
    using DaySeconds = std::map<std::pair<std::int64_t, double>, std::array<double, 3>>;
    static DaySeconds daySeconds(const std::vector<Classified>& items, const BillingStatuses& statuses);

    // One project's billable time of one day by status (to bill, billed, paid).
    // The day is priced once, on the sum, as the report prices it; its amount is
    // shared among the statuses in proportion to their seconds, the cents left by
    // the division going to the largest remainders (ties: to bill, billed, paid).
    // A status alone on its day gets the day's whole price; the shares always add
    // up to it, so a half day is never billed twice.
    static std::array<std::int64_t, 3> shareDay(const Project& project, const std::array<double, 3>& seconds);
    // The index of a status in shareDay()'s arrays; none for non-billable marks.
    static int shareIndex(BillingStatus status);

    // The totals of two spans that share no day, as one.
    BillingTotals& operator+=(const BillingTotals& other);

    bool operator==(const BillingTotals&) const = default;
};
