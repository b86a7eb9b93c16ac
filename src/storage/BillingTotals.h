#pragma once
#include "storage/BillingStatus.h"
#include "storage/Classified.h"

#include <cstdint>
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

    bool operator==(const BillingTotals&) const = default;
};
