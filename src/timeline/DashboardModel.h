#pragma once
#include "classification/Insights.h"
#include "focus/FocusStats.h"
#include "storage/Activity.h"
#include "storage/BillingTotals.h"
#include "storage/ProgramCalendar.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

struct DayDigest;

// What the dashboard shows, computed without any widget: its span, the texts of
// its figures and cards, the rows each card keeps and the chart's bars and
// click mapping. The views only lay these out.
namespace Dashboard {

enum class Scope { day, week };
inline constexpr std::array<Scope, 2> scopes = {Scope::day, Scope::week};
// "Aujourd'hui", "Cette semaine": the stored text and the key of the label.
QString rawValue(Scope scope);
std::optional<Scope> scopeFromRaw(const QString& raw);
QString label(Scope scope);

// [from, to): today, or the current week up to the end of today (never into
// the rest of the week).
struct Span {
    double from = 0;
    double to = 0;
    bool operator==(const Span&) const = default;
};
Span span(Scope scope, double now, const ProgramCalendar& calendar);
// The day, or the week the span starts.
QString subtitle(Scope scope, const Span& span, double now);

// The detail of the active-time figure: "En veille", " ", "Inactif en ce moment"
// or "En cours : <label>".
QString currentLabel(const std::optional<Activity>& current, bool suspended);
// "<n> % du temps actif", rounded half away from zero; " " without a total.
QString share(double part, double total);
// The same figure alone, "<n> %", for a card too narrow for the whole line.
QString shortShare(double part, double total);

// The to-bill card stands only when something is to bill or billed.
bool showsToBill(const std::optional<BillingTotals>& totals);
QString toBillTitle(const BillingTotals& totals);
// The detail line; while the totals are being recomputed it says so after them.
QString toBillDetail(const BillingTotals& totals, bool updating = false);

// The focus starter stands when the span has no statistic at all.
bool showsFocusStarter(const FocusStats& stats);
QString sessionsValue(const FocusStats& stats);
QString breaksValue(const FocusStats& stats);
inline constexpr std::array<int, 3> focusPresets = {30, 60, 90};
QString presetLabel(int minutes);

// ---- history chart ----
inline constexpr int historyDays = 14;
// The first day of the chart: 13 days before today.
double historyStart(double now, const ProgramCalendar& calendar);
// One total per day of [start, start + count days), zero for days without digest.
std::vector<DayTotal> history(const std::vector<DayTotal>& daily, double start, int count,
                              const ProgramCalendar& calendar);
// One stacked segment: the billable hours at the base, the rest above.
struct Bar {
    double day = 0;
    bool billable = true;
    double hours = 0;
    QString id() const;
    bool operator==(const Bar&) const = default;
};
QString seriesName(bool billable);
std::vector<Bar> bars(const std::vector<DayTotal>& days);
// "Moyenne <durée> par jour travaillé" over the days with activity; empty without.
QString averageText(const std::vector<DayTotal>& days);
// The hours label of the vertical axis, truncated: 2.5 → "2 h".
QString hoursLabel(double hours);
// The values of the vertical axis from 0 to at least `maxHours`, evenly spaced
// on a round step (1, 2 or 5 times a power of ten), 2 to 6 intervals.
std::vector<double> hourTicks(double maxHours);
// The date under a horizontal position in the plot area: each day takes an
// equal slot, and a position inside a slot maps to that share of the day.
// `bounds` are the starts of the days plotted followed by the end of the last.
std::optional<double> dateAt(double x, double plotWidth, const std::vector<double>& bounds);
std::vector<double> dayBounds(const std::vector<DayTotal>& days, const ProgramCalendar& calendar);

// ---- projects card ----
inline constexpr std::size_t projectRowLimit = 7;
struct ProjectRow {
    std::optional<Project> project;
    QString name;
    std::optional<QString> amount;  // only for an amount above zero
    QString duration;
    double fraction = 0;  // of the first entry, never of less than 1 s
};
std::vector<ProjectRow> projectRows(const std::vector<ProjectTotal>& totals);
QString projectsEmptyText();

// ---- labels card ----
enum class Tab { all, apps, sites, documents };
inline constexpr std::array<Tab, 4> tabs = {Tab::all, Tab::apps, Tab::sites, Tab::documents};
QString rawValue(Tab tab);
std::optional<Tab> tabFromRaw(const QString& raw);
QString label(Tab tab);
inline constexpr std::size_t labelRowLimit = 8;
// The tab's list of the summary, its first eight entries.
std::vector<LabelTotal> labelRows(const Summary& summary, Tab tab);
// Shown when the tab's list is empty; true of where the program gets each list.
QString emptyText(Tab tab);
// seconds / max(top, 1), top being the first row's seconds (1 without rows).
double fraction(double seconds, double top);

// ---- categories card ----
inline constexpr double segmentGap = 3;
inline constexpr double segmentMinimum = 3;
inline constexpr std::size_t legendLimit = 8;
// One width per total, max(3, W × seconds / max(active, 1) − 3).
std::vector<double> segmentWidths(const std::vector<CategoryTotal>& totals, double active, double width);
QString categoryName(const CategoryTotal& total);

// Shown above the figures when a read of the span failed: they are incomplete.
QString incompleteNotice();

}
