#include "settings/RuleGroups.h"

#include "classification/Catalog.h"

#include <QCoreApplication>
#include <set>

namespace RuleGroups {

std::vector<Group> group(const std::vector<Category>& categories, const std::vector<Rule>& rules) {
    std::vector<Group> groups;
    Group projects{Group::Kind::projects, {}, {}, {}};
    std::set<std::int64_t> known;
    for (const Category& c : categories)
        known.insert(c.id);
    Group untargeted{Group::Kind::untargeted, {}, {}, {}};
    for (const Rule& r : rules) {
        if (r.projectID)
            projects.rules.push_back(r);
        else if (!r.categoryID || !known.count(*r.categoryID))
            untargeted.rules.push_back(r);
    }
    if (!projects.rules.empty())
        groups.push_back(std::move(projects));
    for (const Category& c : categories) {
        Group g{Group::Kind::category, Catalog::displayName(c), c.color, {}};
        for (const Rule& r : rules)
            if (!r.projectID && r.categoryID == c.id)
                g.rules.push_back(r);
        if (!g.rules.empty())
            groups.push_back(std::move(g));
    }
    if (!untargeted.rules.empty())
        groups.push_back(std::move(untargeted));
    return groups;
}

Cut cut(int count, bool expanded) {
    if (expanded || count <= 7)
        return {count, 0};
    return {6, count - 6};
}

QString lastComponent(const QString& path) {
    QString p = path;
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

QString describe(const Rule& rule, const std::function<QString(const QString&)>& appName,
                 const std::vector<Project>& projects) {
    QString text;
    switch (rule.field) {
    case Rule::Field::app: text = appName(rule.pattern); break;
    case Rule::Field::domain:
    case Rule::Field::url: text = rule.pattern; break;
    case Rule::Field::title:
        text = QCoreApplication::translate("RuleGroups", "«\u00a0%1\u00a0»").arg(rule.pattern);
        break;
    case Rule::Field::path: text = QStringLiteral("📁 ") + lastComponent(rule.pattern); break;
    }
    if (rule.op || !rule.conditions.empty() || rule.startMinute || !rule.weekdays.empty())
        text.prepend(QStringLiteral("✱ "));
    if (rule.projectID)
        for (const Project& p : projects)
            if (p.id == *rule.projectID) {
                text += QStringLiteral(" → ") + p.name;
                break;
            }
    return text;
}

}
