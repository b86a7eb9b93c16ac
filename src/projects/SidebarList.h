#pragma once
#include "storage/Classified.h"
#include "storage/Project.h"

#include <QHash>
#include <cstdint>
#include <optional>
#include <vector>

class Catalog;
class QMimeData;
class Workspace;

// What the sidebar's project list shows and what a block dropped on it does,
// without a widget: the groups of clients and projects, today's time of each
// project, and the drop of a timeline block on a project or on "Sans projet".
namespace SidebarList {

// One client with its projects, or (without client) the projects without client.
struct Group {
    std::optional<Client> client;
    std::vector<Project> projects;
    bool operator==(const Group&) const = default;
};

struct Layout {
    bool emptyHint = false;    // no project at all, archived ones included
    std::vector<Group> groups;  // clients in the given order, then "Sans client"
    bool unassignRow = false;   // the row "Sans projet"
};

// The clients in their order, each with its projects that are not archived
// (clients without such a project are left out), then the projects without
// client. A project whose client id names no client joins those without
// client, so it can still be chosen and edited.
Layout layout(const std::vector<Client>& clients, const std::vector<Project>& projects);

// Today's non-idle classified seconds by project id (0 holds the time without
// project); only projects with time have an entry.
QHash<std::int64_t, double> secondsByProject(const std::vector<Classified>& today);

// The text a row shows after the name: "en cours" when active, else the time
// from one minute on, else nothing.
QString trailingText(bool active, double seconds);

enum class Target { project, unassign };

enum class Drop {
    refused,  // not a block of this program's drag, or an idle block on "Sans projet"
    written,  // accepted and stored
    failed,   // accepted; the write failed, was rolled back and raised the window's alert
    skipped,  // accepted; nothing to write to (no database, no activity store)
};

// Whether a drag over a row may be dropped there: only this process's own
// block drags, and idle blocks only on a project.
bool accepts(Target target, const QMimeData* data);

// Carries out a drop. A block of work is assigned by hand to the project (none
// on "Sans projet"); an idle block on a project becomes time away from the
// computer for it. A failed assignment is published as the catalog's write error.
Drop drop(Target target, std::optional<std::int64_t> project, const QMimeData* data, Catalog& catalog,
          Workspace& workspace);

}
