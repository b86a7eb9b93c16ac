#pragma once
#include "classification/Insights.h"
#include "focus/CalendarSource.h"
#include "storage/Project.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Catalog;
class Workspace;

// The calendar events card: one row per event of the day.
namespace EventRows {

struct Row {
    QString timeRange;
    QString duration;
    bool countable = false;
    std::optional<QString> tooltip;  // while the event is not over
    bool divider = true;             // none after the last event's id
};

// The start of the activity being recorded, else now: an event counts once the
// time after it is being recorded.
double reference(const std::optional<Activity>& current, double now);
Row row(const CalendarSource::Event& event, const QList<CalendarSource::Event>& events, bool hasProjects,
        double reference);

struct Choice {
    std::int64_t project = 0;
    QString text;  // "<client> › <project>", or the project alone
};
std::vector<Choice> choices(const std::vector<Project>& projects, const std::vector<Client>& clients);

bool count(Workspace& workspace, const CalendarSource::Event& event, std::int64_t project);

}

// The off-computer time sheet's form.
struct ManualTimeForm {
    double start = 0;
    double end = 0;
    QString label;
    std::optional<std::int64_t> project;

    // "Appel client" from an hour before now (today) or before noon (another day).
    static ManualTimeForm initial(double day, double now);
    bool valid() const { return end > start; }
    // The duration, or "La fin doit suivre le début".
    QString status() const;
    // The label as typed; "Hors ordinateur" when empty.
    QString description() const;
    // "Aucun", then the projects that are not archived.
    static std::vector<std::pair<std::optional<std::int64_t>, QString>> projectEntries(const std::vector<Project>& projects);
    // Stores the time; on failure the workspace's error is taken out of it (the
    // sheet shows it itself) and returned.
    std::optional<QString> add(Workspace& workspace) const;
};

// The note sheet's texts and writes.
namespace NoteForm {
QString initialText(const Block& block);
bool hasNote(const Block& block);
// "<title> · <start>–<end> · <duration>"
QString description(const Block& block);
// Stores the note (none removes it) on every activity of the block; on failure
// the catalog's error is taken out of it and returned.
std::optional<QString> save(Catalog& catalog, const Block& block, const std::optional<QString>& note);
}

// The raw capture feed's rows.
namespace FeedRows {
QString timeRange(const Activity& activity);
// The application's own name for recorded time, else the activity's label in lavender.
QString pill(const Activity& activity);
bool pillIsLavender(const Activity& activity);
QString detail(const Activity& activity);
QString length(const Activity& activity);
QString count(std::size_t activities);
}
