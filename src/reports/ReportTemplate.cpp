#include "reports/ReportTemplate.h"

#include "reports/ReportFormat.h"

#include <QCoreApplication>
#include <cmath>

namespace ReportTemplates {

const std::vector<ReportTemplate>& all() {
    static const std::vector<ReportTemplate> list{ReportTemplate::statement, ReportTemplate::timesheet,
                                                  ReportTemplate::detail, ReportTemplate::notes};
    return list;
}

QString rawValue(ReportTemplate t) {
    switch (t) {
    case ReportTemplate::statement: return QStringLiteral("statement");
    case ReportTemplate::timesheet: return QStringLiteral("timesheet");
    case ReportTemplate::detail: return QStringLiteral("detail");
    case ReportTemplate::notes: return QStringLiteral("notes");
    }
    return {};
}

std::optional<ReportTemplate> fromRaw(const QString& raw) {
    for (ReportTemplate t : all())
        if (rawValue(t) == raw)
            return t;
    return std::nullopt;
}

QString label(ReportTemplate t) {
    switch (t) {
    case ReportTemplate::statement: return QCoreApplication::translate("Reports", "Relevé client");
    case ReportTemplate::timesheet: return QCoreApplication::translate("Reports", "Feuille de temps");
    case ReportTemplate::detail: return QCoreApplication::translate("Reports", "Détail applis, sites, documents");
    case ReportTemplate::notes: return QCoreApplication::translate("Reports", "Notes et descriptions");
    }
    return {};
}

}

namespace DurationStyles {

const std::vector<DurationStyle>& all() {
    static const std::vector<DurationStyle> list{DurationStyle::decimal, DurationStyle::clock};
    return list;
}

QString rawValue(DurationStyle style) {
    return style == DurationStyle::clock ? QStringLiteral("clock") : QStringLiteral("decimal");
}

std::optional<DurationStyle> fromRaw(const QString& raw) {
    for (DurationStyle s : all())
        if (rawValue(s) == raw)
            return s;
    return std::nullopt;
}

QString format(DurationStyle style, double seconds) {
    if (style == DurationStyle::decimal)
        return ReportFormat::hours(seconds);
    const long long m = minutes(seconds);
    const long long whole = std::llabs(m);
    return QStringLiteral("%1%2:%3")
        .arg(m < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

long long minutes(double seconds) {
    const double rounded = std::round(seconds / 60.0);
    return std::isfinite(rounded) ? (long long)std::clamp(rounded, -1e15, 1e15) : 0;
}

}

QString TableCell::display(DurationStyle style) const {
    switch (kind) {
    case Kind::text: return text;
    case Kind::date: return ReportFormat::date(value);
    case Kind::duration: return DurationStyles::format(style, value);
    case Kind::number: return ReportFormat::decimal(value, 2);
    case Kind::money: return ReportFormat::decimal(double(cents) / 100.0, 2);
    case Kind::empty: return {};
    }
    return {};
}
