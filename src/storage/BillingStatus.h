#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>

// The billing status of a piece of project time. Only billed and paid are
// stored; to bill and not billable follow from the project.
enum class BillingStatus { toBill, billed, paid, nonBillable };

// The status filter of the reports page. Its raw value "toBill" differs from
// the status's "tobill".
enum class StatusFilter { all, toBill, billed, paid };

namespace Billing {
const std::array<BillingStatus, 4>& statuses();
QString rawValue(BillingStatus status);
std::optional<BillingStatus> statusFromRaw(const QString& raw);
// "À facturer", "Facturé", "Payé", "Non facturable".
QString label(BillingStatus status);

const std::array<StatusFilter, 4>& filters();
QString rawValue(StatusFilter filter);
std::optional<StatusFilter> filterFromRaw(const QString& raw);
}

// Statuses keyed by activity id.
using BillingStatuses = std::map<std::int64_t, BillingStatus>;

// The statuses met among some activities, gathered one at a time. One status
// of them: that one; several with "to bill": to bill; several without: billed;
// none: none.
struct StatusSet {
    unsigned bits = 0;
    void add(BillingStatus status) { bits |= 1u << unsigned(status); }
    void add(StatusSet other) { bits |= other.bits; }
    std::optional<BillingStatus> joined() const;
    bool operator==(const StatusSet&) const = default;
};

// A stored mark: billed or paid, with an optional invoice number.
struct BillingMark {
    BillingStatus status = BillingStatus::billed;
    std::optional<QString> invoice;
    bool operator==(const BillingMark&) const = default;
};
using BillingMarks = std::map<std::int64_t, BillingMark>;
