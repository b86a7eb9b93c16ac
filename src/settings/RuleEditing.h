#pragma once
#include "classification/Rule.h"
#include "storage/Classified.h"
#include "storage/Project.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <set>
#include <vector>

// What the rule editor decides without a window.
namespace RuleEditing {

// The rule the rules card's "Règle" opens: a site rule with nothing filled in.
Rule newRule();
// The rule a project's editor opens: a title rule sending its time to the project.
Rule newProjectRule(std::int64_t projectID);

// "Nouvelle règle" for a rule not stored yet, else "Modifier la règle".
QString title(const Rule& rule);
// A pattern beyond spaces and tabs, a category or a project, and every regular
// expression of the rule compiling.
bool canSave(const Rule& rule);
// The pattern field's example for a field and an operator (none: automatic).
QString placeholder(Rule::Field field, std::optional<Rule::Operator> op);
// Whether the field reads something this system never records (sites, addresses).
bool fieldUnreadHere(Rule::Field field);

// The applications the menu offers: the running ones in lower case, the current
// pattern when it is not among them, once each, by display name ignoring case.
QStringList appChoices(const QStringList& runningIdentifiers, const QString& pattern,
                       const std::function<QString(const QString&)>& appName);

// The projects the "Projet" menu offers: those not archived, in the store's order.
std::vector<Project> offeredProjects(const std::vector<Project>& projects);

// The minutes offered by both hour menus: 0 to 1440 by half hours.
const QList<int>& times();
// "9 h 30" in French (1440 is "24 h"); the English locale's short time otherwise.
QString timeLabel(int minutes);
// The window "Seulement entre" turns on: 9 h 00 to 12 h 00.
inline constexpr int windowStart = 540;
inline constexpr int windowEnd = 720;
// The weekday chips, Monday first: the stored number and its letter.
QList<QPair<int, QString>> days();
// The set with `weekday` removed when present, added otherwise.
std::set<int> toggled(std::set<int> weekdays, int weekday);
// The condition "Ajouter une condition (ET)" appends.
Rule::Condition newCondition();

}

// The "Aperçu" row: what the edited rule matches among the last 30 days' items.
namespace RulePreview {

struct Outcome {
    enum class Kind { regexProblem, needPattern, result };
    Kind kind = Kind::result;
    QString text;  // the message, or the result sentence
    double seconds = 0;
    int count = 0;
};

// [now − 30 calendar days at the same clock time, now).
std::pair<double, double> span(double now);
// The rule as typed; the items of the span, read once by the caller.
Outcome evaluate(const Rule& typed, const std::vector<Classified>& items);
QString sentence(double seconds, int count);

}
