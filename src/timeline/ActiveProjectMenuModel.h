#pragma once
#include "storage/Project.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class ProjectStore;

// The entries of the one menu that chooses, changes or stops the project being
// worked on, shown by the dashboard's banner and by the menu-bar window. Built
// afresh from the store each time the menu opens.
namespace ActiveProjectMenuModel {

struct Entry {
    enum class Kind {
        project,  // chooses `projectID`
        section,  // a titled group of the projects that follow
        separator,
        stop,    // back to automatic classification
        create,  // opens the projects page
    };
    Kind kind = Kind::project;
    QString title;
    std::optional<std::int64_t> projectID;
    bool operator==(const Entry&) const = default;
};

// Per client in the store's order: one project gives "Client — Projet", more a
// section. Then "Sans client": the projects without client, and those whose
// client id names no client (otherwise nothing could ever choose them). Then
// the stop entry while a project is active, and the creation entry when there
// is no project at all. Archived projects are never listed.
std::vector<Entry> entries(const std::vector<Client>& clients, const std::vector<Project>& projects, bool hasActive);
std::vector<Entry> entries(const ProjectStore& store);

// "Client › Projet" when the project's client is known, else the project's name.
QString title(const ProjectStore& store, const Project& project);

}
