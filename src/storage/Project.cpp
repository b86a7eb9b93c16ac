#include "storage/Project.h"

#include "storage/Format.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace {

// Rounds to the nearest cent, halves away from zero, and keeps the result inside
// the 64-bit range: an absurd rate or day must never stop the program.
std::int64_t toCents(double amount) {
    if (std::isnan(amount))
        return 0;
    const double rounded = std::round(amount);
    // 2^63 is exactly representable; every double below it converts safely.
    constexpr double limit = 9223372036854775808.0;
    if (rounded >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

}

double Project::billedDaysForDaySeconds(double seconds) const {
    const double d = dayHours;
    if (!billable || !(seconds > 0) || std::isinf(seconds) || !(d > 0))
        return 0;
    const double h = seconds / 3600.0;
    switch (rounding) {
    case Rounding::none:
        return h / d;
    case Rounding::quarterHour:
        return std::ceil(4 * h) * 0.25 / d;
    case Rounding::halfHour:
        return std::ceil(2 * h) * 0.5 / d;
    case Rounding::halfDay:
        return std::ceil(2 * h / d) * 0.5;
    case Rounding::day:
        return std::ceil(h / d);
    }
    return 0;
}

std::int64_t Project::amountCentsForDaySeconds(double seconds) const {
    if (!billable)
        return 0;
    // NaN fails every comparison, so "not greater than 0" covers it; an infinite
    // day is no day either.
    if (rateCents < 1 || !(seconds > 0) || std::isinf(seconds))
        return 0;
    const double h = seconds / 3600.0;
    const bool needsDay = rateKind == RateKind::day || rounding == Rounding::halfDay || rounding == Rounding::day;
    if (needsDay && !(dayHours > 0))
        return 0;

    double hours = h;  // billed hours before a daily rate divides them
    switch (rounding) {
    case Rounding::none:
        break;
    case Rounding::quarterHour:
        hours = std::ceil(h * 4) * 0.25;
        break;
    case Rounding::halfHour:
        hours = std::ceil(h * 2) * 0.5;
        break;
    case Rounding::halfDay:
        hours = dayHours * (std::ceil((h / dayHours) * 2) * 0.5);
        break;
    case Rounding::day:
        hours = dayHours * std::ceil(h / dayHours);
        break;
    }

    double q = hours;
    if (rateKind == RateKind::day) {
        // Whole days are counted directly so that no division brings them back
        // a hair below the rounded figure.
        if (rounding == Rounding::halfDay)
            q = std::ceil((h / dayHours) * 2) * 0.5;
        else if (rounding == Rounding::day)
            q = std::ceil(h / dayHours);
        else
            q = hours / dayHours;
    }
    return toCents(q * static_cast<double>(rateCents));
}

QString Project::rateLabel() const {
    if (rateCents < 1)
        return QCoreApplication::translate("Orvalie", "Sans taux");
    const QString amount = Format::euros(rateCents);
    if (rateKind == RateKind::day)
        return QCoreApplication::translate("Orvalie", "TJM %1").arg(amount);
    return QCoreApplication::translate("Orvalie", "%1 / h").arg(amount);
}

QString Project::rawValue(RateKind kind) {
    return kind == RateKind::hour ? QStringLiteral("hour") : QStringLiteral("day");
}

std::optional<Project::RateKind> Project::rateKindFromRaw(const QString& raw) {
    if (raw == QLatin1String("hour"))
        return RateKind::hour;
    if (raw == QLatin1String("day"))
        return RateKind::day;
    return std::nullopt;
}

QString Project::rawValue(Rounding rounding) {
    switch (rounding) {
    case Rounding::none:
        return QStringLiteral("none");
    case Rounding::quarterHour:
        return QStringLiteral("quarterHour");
    case Rounding::halfHour:
        return QStringLiteral("halfHour");
    case Rounding::halfDay:
        return QStringLiteral("halfDay");
    case Rounding::day:
        return QStringLiteral("day");
    }
    return QStringLiteral("none");
}

std::optional<Project::Rounding> Project::roundingFromRaw(const QString& raw) {
    for (Rounding r : {Rounding::none, Rounding::quarterHour, Rounding::halfHour, Rounding::halfDay, Rounding::day}) {
        if (rawValue(r) == raw)
            return r;
    }
    return std::nullopt;
}

QString Project::label(Rounding rounding) {
    switch (rounding) {
    case Rounding::none:
        return QCoreApplication::translate("Orvalie", "Aucun");
    case Rounding::quarterHour:
        return QCoreApplication::translate("Orvalie", "Au ¼ d'heure");
    case Rounding::halfHour:
        return QCoreApplication::translate("Orvalie", "À la ½ heure");
    case Rounding::halfDay:
        return QCoreApplication::translate("Orvalie", "À la ½ journée");
    case Rounding::day:
        return QCoreApplication::translate("Orvalie", "À la journée");
    }
    return {};
}
