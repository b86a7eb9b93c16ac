#pragma once
#include "classification/Rule.h"

#include <QString>
#include <vector>

class AppLocator;

// The simple rules a project editor attaches to a project: an application, a
// site, a word of the title or a folder, each with the field's own matching.
namespace QuickRules {

// The fields offered, in the order of the segments, with their labels.
struct Offer {
    Rule::Field field;
    QString label;
};
std::vector<Offer> offers();
// The text field's placeholder for the site and title fields; empty for the others.
QString placeholder(Rule::Field field);

// The pattern a typed or chosen text gives under a field: trimmed of spaces and
// tabs, lower-cased; a folder ends with one "/"; a site keeps its bare host.
// Empty when nothing is left.
QString normalize(Rule::Field field, const QString& input);

// Appends the rule the input gives unless it is empty or the list already holds
// that pattern under that field. True when a rule was appended.
bool add(std::vector<Rule>& rules, Rule::Field field, const QString& input);
// Takes out the rule at `index`; nothing when there is none.
void removeAt(std::vector<Rule>& rules, std::size_t index);

// No operator, condition, time window or weekday: a rule this block could make.
bool isSimple(const Rule& rule);
QString chipSymbol(const Rule& rule);
// An application's name from the desktop (its identifier when none is found),
// « word » for a title in French and “word” in English, the folder's own name.
QString chipLabel(const Rule& rule, const QString& language, AppLocator* apps);

}
