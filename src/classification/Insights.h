#pragma once
#include "storage/Classified.h"

#include <QString>
#include <cstdint>
#include <functional>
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

// Summary of the time that fell in a period (`items`, clipped to it) whose
// billable time and amounts are those billed in it (`billed`, billedIn()).
Summary summary(const std::vector<Classified>& items, const std::vector<Classified>& billed,
                const ProgramCalendar& calendar);

// Billing: work on a project that runs on past midnight without a break
// counts on the day it started, whether it is one item the midnight cut or
// items that follow one another across it. This is that rule, in one place:
// the workspace's items, the day digests and the reports all go through it.
//
// What a day's time shows of its runs at its two ends.
struct DayEdges {
    std::int64_t lead = 0;   // project of the run from the day's first moment; 0: none
    std::int64_t open = 0;   // project of the run that reaches the day's end; 0: none
    double openStart = 0;    // where that run starts within the day
    double end = 0;          // the day's end, which the open run reaches
    bool through = false;    // the open run is the lead: one run all day long
    bool operator==(const DayEdges&) const = default;
};
// One piece of a day's time as the rule sees it; `project` 0 for idle time or none.
struct EdgePiece {
    double start = 0;
    double end = 0;
    std::int64_t project = 0;
};
// A piece of time as the rule sees it: idle time and time without a project count as none.
EdgePiece edgePiece(Activity::Kind kind, double start, double end, const Project* project);
// An item as the rule sees it.
EdgePiece edgePiece(const Classified& item);
// The edges of a day [dayStart, dayEnd) from its pieces, in time order; `lead`,
// when given, says which pieces belong to the lead run.
DayEdges dayEdges(const std::vector<EdgePiece>& pieces, double dayStart, double dayEnd,
                  std::vector<bool>* lead = nullptr);
// Walks the days in order and tells where each day's lead run started: the
// previous day's open run when the lead continues it, else the day's start.
class RunCarry {
public:
    double lead(double dayStart, const DayEdges& edges);
    // The start of the day of the last lead run's start.
    double leadDay() const { return leadDay_; }
    // Where the run open at the end of the last day walked started, when that end is `at`.
    std::optional<double> openAt(double at) const {
        return project_ != 0 && at_ == at ? std::optional<double>(start_) : std::nullopt;
    }

private:
    std::int64_t project_ = 0;
    double at_ = 0;        // the midnight the open run reached
    double start_ = 0;     // where that run started
    double startDay_ = 0;  // and the start of that day
    double leadDay_ = 0;
};

// What to read for the items billed in [from, to): from one second before
// `from`, to see what runs into it, to the end of the day after `to` plus the
// longest activity, to take in the work that goes on past it. A bound within
// a day is read as it is: the time is cut there, as it fell.
std::pair<double, double> billingSpan(double from, double to, double longest, const ProgramCalendar& calendar);
// Whether a read that ends at `readTo` ends inside a run that started before
// `to`: the period bills that run whole, so the read must go on to its end.
bool runGoesOn(const std::vector<Classified>& read, double to, double readTo, const ProgramCalendar& calendar);
// Reads on from `readTo` (`more` gives the items of a span), a day at a time,
// while runGoesOn() and the days are before `now`: a run is billed alike in
// every period however many days it lasts.
void readRunToItsEnd(std::vector<Classified>& read, double to, double readTo, double now,
                     const ProgramCalendar& calendar,
                     const std::function<std::vector<Classified>(double, double)>& more);
// The items billed in [from, to), from those read over billingSpan(): each
// whose run starts in the period, whole (the pieces a midnight cut apart are
// joined again), with runStart set where it continues a run of an earlier day.
std::vector<Classified> billedIn(std::vector<Classified> read, double from, double to,
                                 const ProgramCalendar& calendar);

std::vector<Block> blocks(const std::vector<Classified>& items);
bool sameWork(const Block& block, const Classified& item);

// The last component of a path, a trailing separator ignored.
QString documentName(const QString& path);

}
