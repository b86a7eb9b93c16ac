#pragma once
#include <QSet>
#include <QWidget>

class Catalog;
class ProjectStore;
class QVBoxLayout;
class RuleEditor;
class Workspace;
struct Rule;

// The rules card: the rules grouped by what they assign, each a chip
// describing it; a group longer than seven shows six and a "+ N" button that
// expands every group of that title; a chip opens the rule editor on its rule,
// "Règle" on a new one. Follows the catalog.
class RulesSection final : public QWidget {
    Q_OBJECT
public:
    RulesSection(Catalog& catalog, ProjectStore* projects, Workspace* workspace = nullptr, QWidget* parent = nullptr);
    // Shows every rule of the groups with that title.
    void expand(const QString& title);
    // Opens the editor on a rule (the "Règle" button on a new one).
    RuleEditor* edit(const Rule& rule);

private:
    void refill();
    Catalog& catalog_;
    ProjectStore* projects_;
    Workspace* workspace_;
    QVBoxLayout* groups_;
    QSet<QString> expanded_;
};
