#pragma once
#include "classification/Insights.h"
#include "classification/Rule.h"
#include "storage/Category.h"
#include "storage/Project.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Catalog;
class Workspace;

// The menu at the end of a block row and what each of its entries writes. Every
// entry acts on all the activities of the block at once.
namespace BlockActions {

struct Entry {
    enum class Action { assignProject, noProject, assignCategory, qualify, saveRule, editNote, clearManual, deleteTime };
    Action action = Action::assignProject;
    QString text;
    std::optional<std::int64_t> id;  // the project or category chosen
    bool destructive = false;
    bool operator==(const Entry&) const = default;
};

struct Section {
    QString header;  // empty: a section without header
    std::vector<Entry> entries;
    bool operator==(const Section&) const = default;
};

struct Menu {
    QString title;  // "Classer" or "Qualifier"
    std::vector<Section> sections;
};

// None for private time. Projects in the store's order (archived ones left
// out), categories in the catalog's order.
std::optional<Menu> menu(const Block& block, const std::vector<Project>& projects,
                         const std::vector<Category>& categories);

// The rule a block corrected by hand to a project proposes: its site, else its
// application when that is not a browser.
std::optional<Rule> suggestedRule(const Block& block);

// Runs the entry's write. editNote writes nothing (the row opens the note sheet).
// True when the write was stored. A failed catalog write is published as the
// catalog's write error, a failed workspace write as the workspace's.
bool run(const Entry& entry, const Block& block, Catalog& catalog, Workspace& workspace);

}
