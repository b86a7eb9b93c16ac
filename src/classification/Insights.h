#pragma once
#include "storage/Classified.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class ProgramCalendar;

struct ProjectTotal {
    std::optional<Project> project;  // absent: the time without project
    double seconds = 0;
    std::int64_t amountCents = 0;  // 0 unless the project is billable
    std::int64_t id() const { return project ? project->id : 0; }
};

struct CategoryTotal {
    std::optional<Category> category;  // absent: unclassified time
    double seconds = 0;
    std::int64_t id() const { return category ? category->id : 0; }
};

struct LabelTotal {
    QString label;
    std::optional<QString> bundleID;  // of the first item that made the entry
    double seconds = 0;
    QString id() const { return label; }
};

struct DayTotal {
    double day = 0;  // the start of the day
    double active = 0;
    double billable = 0;
    std::int64_t amountCents = 0;
    double id() const { return day; }
};

struct Summary {
    double active = 0;
    double billable = 0;
    std::int64_t amountCents = 0;
    std::vector<ProjectTotal> byProject;
    std::vector<CategoryTotal> byCategory;
    std::vector<LabelTotal> byLabel;
    std::vector<LabelTotal> byApp;
    std::vector<LabelTotal> byDomain;
    std::vector<LabelTotal> byDocument;
    double distraction = 0;

    // The time without project.
    double unassigned() const;
};

// A run of consecutive items that are the same work, as the timeline draws it.
struct Block {
    std::vector<Classified> items;

    // The first activity's id, "@", and its start in its shortest exact decimal form.
    QString id() const;
    double start() const;  // the distant past without items
    double end() const;    // the end of the last item, not the latest end
    double seconds() const;
    std::vector<std::int64_t> activityIDs() const;
    bool manual() const;
    std::vector<LabelTotal> labels() const;
};

// Totals and blocks of classified items: pure functions, no storage, no state.
namespace Insights {

// The date long before any stored activity (1 January of year 1, UTC).
inline constexpr double distantPast = -62135769600.0;

// The time an item counts: max(0, end - start), 0 for a difference that is not a number.
double seconds(const Classified& item);

Summary summary(const std::vector<Classified>& items, const ProgramCalendar& calendar);
std::vector<DayTotal> daily(const std::vector<Classified>& items, double from, int days,
                            const ProgramCalendar& calendar);
DayTotal dayTotal(const std::vector<Classified>& items, double day);

// What to read, day by day, for the items that start in [from, to): from one
// second before `from`, to see what runs into it, to `to` plus the longest
// activity, to take in the rest of those that run past it.
std::pair<double, double> startingSpan(double from, double to, double longest);
// The items that start in [from, to), each whole, from those read over
// startingSpan(): the pieces a midnight cut apart are joined again. Billing
// counts an item on the day it starts, and a period takes it by its start.
std::vector<Classified> startingIn(std::vector<Classified> read, double from, double to,
                                   const ProgramCalendar& calendar);

std::vector<Block> blocks(const std::vector<Classified>& items);
bool sameWork(const Block& block, const Classified& item);

// The last component of a path, a trailing separator ignored.
QString documentName(const QString& path);

}
