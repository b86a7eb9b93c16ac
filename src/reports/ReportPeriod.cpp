#include "reports/ReportPeriod.h"

#include "storage/Format.h"

#include <QCoreApplication>
#include <algorithm>

namespace ReportPeriods {

const std::vector<ReportPeriod>& all() {
    static const std::vector<ReportPeriod> list{ReportPeriod::thisWeek, ReportPeriod::lastWeek,
                                                ReportPeriod::thisMonth, ReportPeriod::lastMonth,
                                                ReportPeriod::custom};
    return list;
}

QString rawValue(ReportPeriod period) {
    switch (period) {
    case ReportPeriod::thisWeek: return QStringLiteral("thisWeek");
    case ReportPeriod::lastWeek: return QStringLiteral("lastWeek");
    case ReportPeriod::thisMonth: return QStringLiteral("thisMonth");
    case ReportPeriod::lastMonth: return QStringLiteral("lastMonth");
    case ReportPeriod::custom: return QStringLiteral("custom");
    }
    return {};
}

std::optional<ReportPeriod> fromRaw(const QString& raw) {
    for (ReportPeriod p : all())
        if (rawValue(p) == raw)
            return p;
    return std::nullopt;
}

QString label(ReportPeriod period) {
    switch (period) {
    case ReportPeriod::thisWeek: return QCoreApplication::translate("Reports", "Cette semaine");
    case ReportPeriod::lastWeek: return QCoreApplication::translate("Reports", "Semaine dernière");
    case ReportPeriod::thisMonth: return QCoreApplication::translate("Reports", "Ce mois-ci");
    case ReportPeriod::lastMonth: return QCoreApplication::translate("Reports", "Mois dernier");
    case ReportPeriod::custom: return QCoreApplication::translate("Reports", "Personnalisée");
    }
    return {};
}

std::pair<double, double> interval(ReportPeriod period, double now, double customStart, double customEnd) {
    const ProgramCalendar cal = Format::calendar();
    switch (period) {
    case ReportPeriod::thisWeek: {
        const double start = cal.startOfWeek(now);
        return {start, cal.addDays(start, 7)};
    }
    case ReportPeriod::lastWeek: {
        const double start = cal.addDays(cal.startOfWeek(now), -7);
        return {start, cal.addDays(start, 7)};
    }
    case ReportPeriod::thisMonth: {
        const double start = cal.startOfMonth(now);
        return {start, cal.addMonths(start, 1)};
    }
    case ReportPeriod::lastMonth: {
        const double start = cal.addMonths(cal.startOfMonth(now), -1);
        return {start, cal.addMonths(start, 1)};
    }
    case ReportPeriod::custom: {
        const double first = std::min(customStart, customEnd);
        const double last = std::max(customStart, customEnd);
        return {cal.startOfDay(first), cal.endOfDay(last)};
    }
    }
    return {now, now};
}

}
