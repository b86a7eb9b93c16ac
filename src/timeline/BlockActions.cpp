#include "timeline/BlockActions.h"

#include "classification/Catalog.h"
#include "classification/KnownBrowsers.h"
#include "classification/Workspace.h"

#include <QCoreApplication>

namespace BlockActions {

namespace {

std::vector<Project> offered(const std::vector<Project>& projects) {
    std::vector<Project> out;
    for (const Project& p : projects)
        if (!p.archived)
            out.push_back(p);
    return out;
}

bool hasNote(const Block& block) {
    return std::any_of(block.items.begin(), block.items.end(), [](const Classified& c) { return bool(c.note); });
}

}

std::optional<Rule> suggestedRule(const Block& block) {
    if (block.items.empty() || !block.manual())
        return std::nullopt;
    const Classified& first = block.items.front();
    if (!first.project)
        return std::nullopt;
    Rule rule;
    rule.projectID = first.project->id;
    const Activity& a = first.activity;
    if (a.domain) {
        rule.field = Rule::Field::domain;
        rule.pattern = *a.domain;
    } else if (a.bundleID && !BrowserInspector::browser(a.bundleID)) {
        rule.field = Rule::Field::app;
        rule.pattern = a.bundleID->toLower();
    } else {
        return std::nullopt;
    }
    return rule;
}

std::optional<Menu> menu(const Block& block, const std::vector<Project>& projects,
                         const std::vector<Category>& categories) {
    using A = Entry::Action;
    // A block without items has no kind: none of the cases below.
    const auto is = [&block](Activity::Kind kind) {
        return !block.items.empty() && block.items.front().activity.kind == kind;
    };
    if (is(Activity::Kind::privateTime))
        return std::nullopt;
    const std::vector<Project> choices = offered(projects);
    Menu m;
    if (is(Activity::Kind::idle)) {
        m.title = QCoreApplication::translate("Timeline", "Qualifier");
        m.sections.push_back({{}, {{A::qualify, QCoreApplication::translate("Timeline", "Hors ordinateur, sans projet"), std::nullopt}}});
        Section forProject{QCoreApplication::translate("Timeline", "Pour un projet"), {}};
        for (const Project& p : choices)
            forProject.entries.push_back({A::qualify, p.name, p.id});
        m.sections.push_back(forProject);
        return m;
    }
    m.title = QCoreApplication::translate("Timeline", "Classer");
    Section project{QCoreApplication::translate("Timeline", "Projet"), {}};
    for (const Project& p : choices)
        project.entries.push_back({A::assignProject, p.name, p.id});
    project.entries.push_back({A::noProject, QCoreApplication::translate("Timeline", "Aucun projet"), std::nullopt});
    m.sections.push_back(project);
    Section category{QCoreApplication::translate("Timeline", "Catégorie"), {}};
    for (const Category& c : categories)
        category.entries.push_back({A::assignCategory, Catalog::displayName(c), c.id});
    m.sections.push_back(category);
    if (const auto rule = suggestedRule(block))
        m.sections.push_back({{},
                              {{A::saveRule,
                                QCoreApplication::translate("Timeline", "Toujours classer « %1 » dans %2")
                                    .arg(rule->pattern, block.items.front().project->name),
                                std::nullopt}}});
    Section rest{{}, {}};
    rest.entries.push_back({A::editNote, hasNote(block) ? QCoreApplication::translate("Timeline", "Modifier la note…") : QCoreApplication::translate("Timeline", "Ajouter une note…"),
                            std::nullopt});
    if (block.manual())
        rest.entries.push_back({A::clearManual, QCoreApplication::translate("Timeline", "Revenir au classement automatique"), std::nullopt});
    if (is(Activity::Kind::manual))
        rest.entries.push_back({A::deleteTime, QCoreApplication::translate("Timeline", "Supprimer ce temps"), std::nullopt, true});
    m.sections.push_back(rest);
    return m;
}

bool run(const Entry& entry, const Block& block, Catalog& catalog, Workspace& workspace) {
    using A = Entry::Action;
    const std::vector<std::int64_t> ids = block.activityIDs();
    const Classified* first = block.items.empty() ? nullptr : &block.items.front();
    const QString manual = QStringLiteral("manual");
    switch (entry.action) {
    case A::assignProject:
    case A::noProject: {
        // A block corrected by hand keeps the category it shows; one never
        // corrected keeps the rules' category.
        std::optional<std::int64_t> category;
        if (block.manual() && first && first->category)
            category = first->category->id;
        return catalog.assign(ids, entry.action == A::noProject ? std::nullopt : entry.id, category, manual);
    }
    case A::assignCategory: {
        const std::optional<std::int64_t> project =
            first && first->project ? std::optional<std::int64_t>(first->project->id) : std::nullopt;
        return catalog.assign(ids, project, entry.id, manual);
    }
    case A::qualify:
        return workspace.qualifyIdle(ids, QCoreApplication::translate("Timeline", "Hors ordinateur"), entry.id);
    case A::saveRule: {
        const auto rule = suggestedRule(block);
        if (!rule)
            return false;
        // The catalog logs the failure; the main window's alert tells it.
        if (const std::optional<QString> error = catalog.save(*rule)) {
            catalog.setWriteError(error);
            return false;
        }
        return true;
    }
    case A::editNote:
        return true;
    case A::clearManual:
        return catalog.clearAssignments(ids);
    case A::deleteTime:
        return workspace.deleteManual(ids);
    }
    return false;
}

}
