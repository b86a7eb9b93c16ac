#pragma once
#include "storage/BillingStatus.h"
#include "storage/Classified.h"
#include "storage/Format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <type_traits>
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

    // compute() one item at a time, in the items' order: a long period's items
    // need never be held together.
    class Fold {
    public:
        void add(const Classified& item, std::optional<BillingStatus> status);
        const DaySeconds& daySeconds() const { return days_; }
        BillingTotals totals() const;

    private:
        DaySeconds days_;
        std::map<std::int64_t, Project> projects_;  // the first met for each id prices it
        ProgramCalendar calendar_ = Format::calendar();
        double dayStart_ = 0, dayEnd_ = -1;
    };

    // One project's billable time of one day by status (to bill, billed, paid).
    // The day is priced once, on the sum, as the report prices it, and its price
    // goes to the statuses in the order time moves through them: paid gets the
    // price of the paid time, billed what the price grows by when the billed time
    // is added, to bill what it grows by with the rest. Time added to bill never
    // changes what was billed or paid, and the shares add up to the day's price.
    static std::array<std::int64_t, 3> shareDay(const Project& project, const std::array<double, 3>& seconds);
    // The same sharing of any figure of a day's seconds that never shrinks as
    // they grow (cents, billed days).
    template <class Figure>
    static auto shareDay(const std::array<double, 3>& seconds, Figure figure) {
        const auto valid = [](double s) { return s > 0 && std::isfinite(s) ? s : 0.0; };
        const double toBill = valid(seconds[0]), billed = valid(seconds[1]), paid = valid(seconds[2]);
        const auto upToPaid = figure(paid);
        const auto upToBilled = figure(paid + billed);
        const auto all = figure(toBill + billed + paid);
        return std::array<std::decay_t<decltype(all)>, 3>{all - upToBilled, upToBilled - upToPaid, upToPaid};
    }
    // The index of a status in shareDay()'s arrays; none for non-billable marks.
    static int shareIndex(BillingStatus status);

    // The totals of two spans that share no day, as one.
    BillingTotals& operator+=(const BillingTotals& other);

    bool operator==(const BillingTotals&) const = default;
};
