#include "storage/BillingStatus.h"

#include <QCoreApplication>
#include <bit>

namespace Billing {

const std::array<BillingStatus, 4>& statuses() {
    static const std::array<BillingStatus, 4> all = {BillingStatus::toBill, BillingStatus::billed, BillingStatus::paid,
                                                     BillingStatus::nonBillable};
    return all;
}

QString rawValue(BillingStatus status) {
    switch (status) {
    case BillingStatus::toBill:
        return QStringLiteral("tobill");
    case BillingStatus::billed:
        return QStringLiteral("billed");
    case BillingStatus::paid:
        return QStringLiteral("paid");
    case BillingStatus::nonBillable:
        return QStringLiteral("nonbillable");
    }
    return {};
}

std::optional<BillingStatus> statusFromRaw(const QString& raw) {
    for (BillingStatus s : statuses()) {
        if (rawValue(s) == raw)
            return s;
    }
    return std::nullopt;
}

QString label(BillingStatus status) {
    switch (status) {
    case BillingStatus::toBill:
        return QCoreApplication::translate("Orvalie", "À facturer");
    case BillingStatus::billed:
        return QCoreApplication::translate("Orvalie", "Facturé");
    case BillingStatus::paid:
        return QCoreApplication::translate("Orvalie", "Payé");
    case BillingStatus::nonBillable:
        return QCoreApplication::translate("Orvalie", "Non facturable");
    }
    return {};
}

const std::array<StatusFilter, 4>& filters() {
    static const std::array<StatusFilter, 4> all = {StatusFilter::all, StatusFilter::toBill, StatusFilter::billed,
                                                    StatusFilter::paid};
    return all;
}

QString rawValue(StatusFilter filter) {
    switch (filter) {
    case StatusFilter::all:
        return QStringLiteral("all");
    case StatusFilter::toBill:
        return QStringLiteral("toBill");
    case StatusFilter::billed:
        return QStringLiteral("billed");
    case StatusFilter::paid:
        return QStringLiteral("paid");
    }
    return {};
}

std::optional<StatusFilter> filterFromRaw(const QString& raw) {
    for (StatusFilter f : filters()) {
        if (rawValue(f) == raw)
            return f;
    }
    return std::nullopt;
}

}

std::optional<BillingStatus> StatusSet::joined() const {
    if (bits == 0)
        return std::nullopt;
    if (std::has_single_bit(bits))
        return BillingStatus(std::countr_zero(bits));
    return bits & (1u << unsigned(BillingStatus::toBill)) ? BillingStatus::toBill : BillingStatus::billed;
}
