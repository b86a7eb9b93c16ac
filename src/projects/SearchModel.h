#pragma once
#include "storage/Classified.h"
#include "storage/Project.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Catalog;
class ProgramCalendar;
class ProjectStore;

// The search page without its widgets: the periods, the figures and groups of
// what was found, the project entries of its two menus and their two writes.
namespace SearchModel {

enum class Period { week, month, year, all };

inline constexpr Period periods[] = {Period::week, Period::month, Period::year, Period::all};

// "7 jours", "30 jours", "12 mois", "Tout": the untranslated segment labels.
QString rawValue(Period period);
std::optional<Period> fromRaw(const QString& raw);
// The segment label in the interface's language.
QString label(Period period);

// The start of the searched span ending now: 7, 30 or 365 calendar days
// earlier at the same clock time, or the distant past for "Tout".
double periodStart(Period period, double now, const ProgramCalendar& calendar);
inline constexpr double distantPast = -62135596800.0;  // 0001-01-01

// One row of the grouped list: a window title, else a site, else an application.
struct Group {
    QString key;
    QString detail;  // application · site · document, of the item that made the group
    std::optional<QString> bundleID;
    std::optional<Project> project;
    double seconds = 0;
};

// The found items grouped by key, largest first (in one pass and one sort); a
// group keeps the detail, icon and project of its first item (the newest).
std::vector<Group> groups(const std::vector<Classified>& found);
inline constexpr std::size_t shownGroups = 60;

struct Figures {
    double active = 0;      // whole durations, even before the span's start
    double billable = 0;
    double unassigned = 0;
    std::size_t count = 0;
    bool limited = false;   // more matched than the search keeps: only the newest are counted
};
// `cut`: the search kept only its newest results (Workspace::search says so).
Figures figures(const std::vector<Classified>& found, const ProgramCalendar& calendar, bool cut);
// The detail under "Temps trouvé": the number of activities, and when the
// search reached its limit, that only the most recent are counted.
QString countText(const Figures& figures);

// The entries of both menus: the projects that are not archived, in the
// store's order, titled "Client › Projet" or by the project's name alone.
struct Entry {
    QString title;
    Project project;
};
std::vector<Entry> projectEntries(const ProjectStore& projects);

// Assigns every found activity to the project by hand, in one transaction:
// each category override cleared, each note kept. A failure is rolled back,
// logged and published as the catalog's write error. True when stored; false
// too without a database (nothing written, nothing published).
bool assignAll(Catalog& catalog, const std::vector<Classified>& found, std::int64_t project);

// A rule sending window titles that contain the query to the project (the
// catalog trims and lower-cases the pattern). A failure is published as the
// catalog's write error. True when stored.
bool createRule(Catalog& catalog, const QString& query, std::int64_t project);

}
