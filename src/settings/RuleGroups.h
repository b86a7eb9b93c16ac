#pragma once
#include "classification/Rule.h"
#include "storage/Category.h"
#include "storage/Project.h"

#include <QString>
#include <functional>
#include <vector>

// How the rules card groups and describes the rules, without a window.
namespace RuleGroups {

struct Group {
    enum class Kind { projects, category, untargeted };
    Kind kind = Kind::category;
    QString title;  // the category's name as shown (Catalog::displayName); empty for the other kinds
    QString color;  // the category's palette name
    std::vector<Rule> rules;
};

// Rules with a project first, whatever their category; then each category's
// rules without project, in the catalog's order; last the rules with neither a
// known category nor a project, which would otherwise not be shown at all.
// Empty groups are left out.
std::vector<Group> group(const std::vector<Category>& categories, const std::vector<Rule>& rules);

// A long group shows its first six rules and a "+ N" button, unless expanded.
struct Cut {
    int shown = 0;
    int more = 0;
};
Cut cut(int count, bool expanded);

// The chip text of a rule: the application's name, the site or address, the
// title words in the language's quotes, the folder's last name; "✱ " before a rule with
// extra conditions, and " → <project>" after a rule whose project is known.
QString describe(const Rule& rule, const std::function<QString(const QString&)>& appName,
                 const std::vector<Project>& projects);
// The last name of a path, a trailing "/" ignored.
QString lastComponent(const QString& path);

}
