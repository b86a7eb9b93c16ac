#pragma once
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The period choice of the reports page, turned into a half-open span of the
// program calendar for a given moment.
enum class ReportPeriod { thisWeek, lastWeek, thisMonth, lastMonth, custom };

namespace ReportPeriods {
const std::vector<ReportPeriod>& all();
QString rawValue(ReportPeriod period);
// Exactly the five raw values, case-sensitive.
std::optional<ReportPeriod> fromRaw(const QString& raw);
// "Cette semaine", "Semaine dernière", "Ce mois-ci", "Mois dernier", "Personnalisée".
QString label(ReportPeriod period);
// [start, end) in the program calendar; the custom days are read only by custom
// (either order, both whole days inside the span), `now` by the others.
std::pair<double, double> interval(ReportPeriod period, double now, double customStart, double customEnd);
}
