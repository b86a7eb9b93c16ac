#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// The small vocabulary of the report tables and their writers.

// Which table a report is laid out as.
enum class ReportTemplate { statement, timesheet, detail, notes };

namespace ReportTemplates {
const std::vector<ReportTemplate>& all();
QString rawValue(ReportTemplate t);
std::optional<ReportTemplate> fromRaw(const QString& raw);
// "Relevé client", "Feuille de temps", "Détail applis, sites, documents", "Notes et descriptions".
QString label(ReportTemplate t);
}

// How durations are written: decimal hours ("2,50") or hours and minutes ("2:30").
// The raw value is what the preference `reportDurationStyle` stores.
enum class DurationStyle { decimal, clock };

namespace DurationStyles {
const std::vector<DurationStyle>& all();
QString rawValue(DurationStyle style);
std::optional<DurationStyle> fromRaw(const QString& raw);
// Decimal hours with two decimals in the report locale, or "%d:%02d" of the
// minutes rounded half away from zero.
QString format(DurationStyle style, double seconds);
// The whole minutes the clock style writes: rounded half away from zero.
long long minutes(double seconds);
}

// One typed cell of a report table.
struct TableCell {
    enum class Kind { text, date, duration, number, money, empty };
    Kind kind = Kind::empty;
    QString text;        // text
    double value = 0;    // date (instant), duration (seconds), number
    std::int64_t cents = 0;  // money

    static TableCell makeText(const QString& s) { return {Kind::text, s, 0, 0}; }
    static TableCell makeDate(double day) { return {Kind::date, {}, day, 0}; }
    static TableCell makeDuration(double seconds) { return {Kind::duration, {}, seconds, 0}; }
    static TableCell makeNumber(double n) { return {Kind::number, {}, n, 0}; }
    static TableCell makeMoney(std::int64_t c) { return {Kind::money, {}, 0, c}; }
    static TableCell makeEmpty() { return {}; }

    // Durations, numbers and money: right-aligned figures.
    bool isNumeric() const { return kind == Kind::duration || kind == Kind::number || kind == Kind::money; }
    // The text shown on screen and written in CSV and HTML.
    QString display(DurationStyle style) const;
    bool operator==(const TableCell&) const = default;
};
