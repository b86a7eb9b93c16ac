#pragma once
#include <QSet>
#include <QWidget>

class Catalog;
class ProjectStore;
class QVBoxLayout;

// The rules card: the rules grouped by what they assign, each a chip
// describing it; a group longer than seven shows six and a "+ N" button that
// expands every group of that title. Follows the catalog.
class RulesSection final : public QWidget {
    Q_OBJECT
public:
    RulesSection(Catalog& catalog, ProjectStore* projects, QWidget* parent = nullptr);
    // Shows every rule of the groups with that title.
    void expand(const QString& title);

private:
    void refill();
    Catalog& catalog_;
    ProjectStore* projects_;
    QVBoxLayout* groups_;
    QSet<QString> expanded_;
};
